#pragma once
// Handle to one running tween, for configuring it right after creation
// (`DOScale(t, 1, 0.65f).SetEase(Ease::OutBack).SetId("lifeIcon0")`). Every call on a
// tween that has finished or was killed does nothing. A handle must not outlive the
// runtime whose tween system made it.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/tween/Ease.h"

namespace engine {

class Object;
class TweenManager;

class Tween {
public:
    Tween() = default;

    Tween& SetEase(Ease ease);
    Tween& SetId(std::string id);
    // Seconds to wait before starting; the start value is read when it starts.
    Tween& SetDelay(float seconds);
    // Runs once, after the end value has been applied; never for a killed tween.
    Tween& OnComplete(std::function<void()> callback);
    // True: advance on unscaled time, so the tween runs while the time scale is 0.
    Tween& SetUpdate(bool independentUpdate);
    // Ties the tween to an object: it stops silently once that object is destroyed, and
    // killing by target finds it.
    Tween& SetTarget(const Object* target);

    // Stops where it is; with `complete`, jumps to the end value and completes first.
    void Kill(bool complete = false);
    // Still waiting or running.
    bool IsActive() const;

private:
    friend class TweenManager;
    Tween(TweenManager* manager, uint32_t slot, uint32_t generation)
        : manager_(manager), slot_(slot), generation_(generation) {}

    TweenManager* manager_ = nullptr;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace engine
