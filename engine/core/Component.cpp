/*
 * Connects a component to its owner and to the engine runtime. Enable changes are stored in the
 * component first and then passed to the current Runtime as activation or deactivation, while
 * timers and coroutines are handed to that Runtime with the behaviour as their key. With no
 * runtime, valid timer requests are dropped silently.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

Transform* Component::transform() const { return gameObject_ ? &gameObject_->transform() : nullptr; }

bool Component::CompareTag(std::string_view tag) const { return gameObject_ && gameObject_->CompareTag(tag); }

// A repeated value returns early, so hooks follow real changes only. On a hidden, destroyed or
// template object the new flag is stored but no hook is requested.
void Component::ApplyEnabled(bool& flag, bool value) {
    if (flag == value) return;
    flag = value;
    GameObject* go = gameObject();
    if (!go || !IsAlive() || go->isTemplate() || !go->activeInHierarchy()) return;
    Runtime* rt = Runtime::Current();
    if (!rt) return;
    if (value) rt->ActivateComponent(this);
    else rt->DeactivateComponent(this);
}

bool Component::IsActiveAndEnabled() const {
    return IsAlive() && gameObject_ && IsEnabledSelf() && gameObject_->activeInHierarchy();
}

void Behaviour::SetEnabled(bool value) { ApplyEnabled(enabled_, value); }

bool Behaviour::CallMethod(std::string_view name, const Value& arg) {
    const MethodTable* table = Methods();
    const MethodTable::Fn* fn = table ? table->Find(name) : nullptr;
    if (!fn) return false;
    (*fn)(*this, arg);
    return true;
}

void Behaviour::Invoke(const std::string& method, float delaySeconds) {
    // A repeat rate of 0 marks a single call; InvokeRepeating refuses rates up to 0.00001, so the
    // two stay distinct.
    if (auto* rt = Runtime::Current()) rt->ScheduleInvoke(this, method, delaySeconds, 0);
}
void Behaviour::InvokeRepeating(const std::string& method, float delaySeconds, float repeatRate) {
    if (repeatRate <= 0.00001f) {
        Log::Error("InvokeRepeating: the repeat rate must be positive");
        return;
    }
    if (auto* rt = Runtime::Current()) rt->ScheduleInvoke(this, method, delaySeconds, repeatRate);
}
void Behaviour::CancelInvoke(const std::string& method) {
    // A name pointer selects one operation's calls; the overload without arguments passes null to
    // select them all.
    if (auto* rt = Runtime::Current()) rt->CancelInvoke(this, &method);
}
void Behaviour::CancelInvoke() {
    if (auto* rt = Runtime::Current()) rt->CancelInvoke(this, nullptr);
}
bool Behaviour::IsInvoking(const std::string& method) const {
    auto* rt = Runtime::Current();
    return rt && rt->IsInvoking(this, method);
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
    auto* rt = Runtime::Current();
    GameObject* go = gameObject();
    // The enabled flag is not tested, so a disabled behaviour on an active object is still let
    // through.
    if (!rt || !go || !go->activeInHierarchy()) {
        Log::Error("Coroutine couldn't be started because the the game object is inactive!");
        return {};
    }
    return rt->StartRoutine(this, std::move(routine));
}
void Behaviour::StopCoroutine(RoutineHandle handle) {
    if (auto* rt = Runtime::Current()) rt->StopRoutine(handle);
}
void Behaviour::StopAllCoroutines() {
    if (auto* rt = Runtime::Current()) rt->StopRoutines(this);
}

}  // namespace engine
