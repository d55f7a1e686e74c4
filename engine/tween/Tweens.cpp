/*
 * Gives callers without a manager at hand a static and free-function way to the current runtime's
 * tweens. The static functions forward to the TweenManager that Manager finds. The DO functions
 * pass through Make, which adds the property and the axis mask, and the manager then creates the
 * tween and returns its handle. No state is kept here, so calls need a current runtime.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Runtime.h"

namespace engine {

// Looks the runtime up on each call, so a reference to the manager never outlives a change of
// runtime here.
TweenManager& Tweens::Manager() {
    Runtime* rt = Runtime::Current();
    if (!rt) throw InvalidOperationException("Tweens need a running engine runtime");
    return rt->System<TweenManager>();
}

Tween Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float end,
                 float duration) {
    return Manager().To(std::move(getter), std::move(setter), end, duration);
}
Tween Tweens::To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end,
                 float duration) {
    return Manager().To(std::move(getter), std::move(setter), end, duration);
}
Tween Tweens::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
                 float duration) {
    return Manager().To(std::move(getter), std::move(setter), end, duration);
}

int Tweens::Kill(std::string_view id, bool complete) {
    return Manager().Kill(id, complete);
}
int Tweens::KillTarget(const void* target, bool complete) {
    return Manager().KillTarget(target, complete);
}
int Tweens::KillAll(bool complete) {
    return Manager().KillAll(complete);
}
bool Tweens::IsTweening(std::string_view id) {
    return Manager().IsTweening(id);
}
bool Tweens::IsTweeningTarget(const void* target) {
    return Manager().IsTweeningTarget(target);
}

namespace {
using P = TweenManager::Property;
// Null transforms go through unchecked, because the manager's To answers them with an empty
// handle.
Tween Make(Transform* t, P property, Vector3 end, uint8_t axes, float duration) {
    return Tweens::Manager().To(t, property, end, axes, duration);
}
}  // namespace

Tween DOScale(Transform* t, Vector3 end, float d) {
    return Make(t, P::LocalScale, end, TweenManager::XYZ, d);
}
Tween DOScale(Transform* t, float end, float d) {
    return Make(t, P::LocalScale, {end, end, end}, TweenManager::XYZ, d);
}
// The zeros are filler: the mask limits writes to x, and y and z keep what the transform has.
Tween DOScaleX(Transform* t, float end, float d) {
    return Make(t, P::LocalScale, {end, 0, 0}, TweenManager::X, d);
}
Tween DOScaleY(Transform* t, float end, float d) {
    return Make(t, P::LocalScale, {0, end, 0}, TweenManager::Y, d);
}
Tween DOMove(Transform* t, Vector3 end, float d) {
    return Make(t, P::Position, end, TweenManager::XYZ, d);
}
// On a transform at (1, 2, 3), an end of 5 leads to (5, 2, 3) if nothing else moves it.
Tween DOMoveX(Transform* t, float end, float d) {
    return Make(t, P::Position, {end, 0, 0}, TweenManager::X, d);
}
Tween DOMoveY(Transform* t, float end, float d) {
    return Make(t, P::Position, {0, end, 0}, TweenManager::Y, d);
}
Tween DOLocalMove(Transform* t, Vector3 end, float d) {
    return Make(t, P::LocalPosition, end, TweenManager::XYZ, d);
}
Tween DOLocalMoveX(Transform* t, float end, float d) {
    return Make(t, P::LocalPosition, {end, 0, 0}, TweenManager::X, d);
}
Tween DOLocalMoveY(Transform* t, float end, float d) {
    return Make(t, P::LocalPosition, {0, end, 0}, TweenManager::Y, d);
}

// Matches by transform pointer, so scale and move tweens stop alike. Null returns 0, though a
// missing runtime still throws.
int DOKill(Transform* t, bool complete) {
    return Tweens::KillTarget(t, complete);
}

}  // namespace engine
