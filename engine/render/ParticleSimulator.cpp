/*
 * Steps the particle systems registered with the renderer, each by scaled or unscaled frame time
 * as it asks. Without a runtime or a renderer it does nothing.
 */
#include "engine/render/ParticleSimulator.h"

#include "engine/core/Runtime.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"

namespace engine {

void ParticleSimulator::Update() {
    Runtime* rt = Runtime::Current();
    Renderer* r = Renderer::Find();
    if (!rt || !r) return;
    for (const Ref<ParticleSystem>& ref : r->particleSystems()) {
        ParticleSystem* p = ref.get();
        if (!p || !p->IsActiveAndEnabled()) continue;
        p->Simulate(p->useUnscaledTime ? rt->unscaledDeltaTime() : rt->deltaTime());
    }
}

}  // namespace engine
