#pragma once
// The tweens of the current runtime: creation on transforms and on any value through a
// getter and setter, killing and queries by id or target.
#include <functional>
#include <string_view>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

namespace engine {

class Transform;

class Tweens {
public:
    // The tween system of the current runtime (created on first use).
    // Throws InvalidOperationException when no runtime exists.
    static TweenManager& Manager();

    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float end,
                    float duration);
    static Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end,
                    float duration);
    static Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
                    float duration);

    // Killing stops a tween where it is; with `complete` it jumps to its end first.
    static int Kill(std::string_view id, bool complete = false);
    static int KillTarget(const void* target, bool complete = false);
    static int KillAll(bool complete = false);
    static bool IsTweening(std::string_view id);
    static bool IsTweeningTarget(const void* target);
};

// Transform tweens; the tween's target is the transform. A null or destroyed transform
// gives a handle that does nothing.
Tween DOScale(Transform* target, Vector3 end, float duration);
Tween DOScale(Transform* target, float end, float duration);
Tween DOScaleX(Transform* target, float end, float duration);
Tween DOScaleY(Transform* target, float end, float duration);
Tween DOMove(Transform* target, Vector3 end, float duration);
Tween DOMoveX(Transform* target, float end, float duration);
Tween DOMoveY(Transform* target, float end, float duration);
Tween DOLocalMove(Transform* target, Vector3 end, float duration);
Tween DOLocalMoveX(Transform* target, float end, float duration);
Tween DOLocalMoveY(Transform* target, float end, float duration);
// Kills the transform's tweens; returns how many.
int DOKill(Transform* target, bool complete = false);

}  // namespace engine
