/*
 * Keeps a list of references to animators and advances the live, enabled ones in the order they
 * were added, each on the clock its update mode picks.
 */
#include "engine/render/AnimatorSystem.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/render/Animator.h"

namespace engine {

AnimatorSystem* AnimatorSystem::Current() {
    Runtime* rt = Runtime::Current();
    return rt ? &rt->System<AnimatorSystem>() : nullptr;
}

AnimatorSystem* AnimatorSystem::Find() {
    Runtime* rt = Runtime::Current();
    return rt ? rt->FindSystem<AnimatorSystem>() : nullptr;
}

void AnimatorSystem::Add(Animator* a) {
    // An entry counts as a duplicate only while its reference is live, so a dead one with the same
    // address does not block adding.
    for (auto& r : animators_)
        if (r.RawUnchecked() == a && r) return;
    animators_.emplace_back(a);
}

void AnimatorSystem::Remove(Animator* a) {
    std::erase_if(animators_, [a](const Ref<Animator>& r) { return r.RawUnchecked() == a || !r; });
}

void AnimatorSystem::Update() {
    Runtime* rt = Runtime::Current();
    if (!rt) return;
    // Events may enable, disable or create animators; this frame advances those enabled now.
    auto animators = animators_;
    for (auto& ref : animators) {
        Animator* a = ref.get();
        // Checked again for each animator, as events of an earlier one may have destroyed or
        // disabled it.
        if (!a || !a->IsActiveAndEnabled()) continue;
        a->Advance(a->updateMode == AnimatorUpdateMode::UnscaledTime ? rt->unscaledDeltaTime() : rt->deltaTime());
    }
}

}  // namespace engine
