#pragma once
// Runs every tween of a runtime, once per frame after per-frame updates, routines and
// delayed calls. Tweens live in one contiguous array walked in creation order; a frame
// allocates nothing unless a callback does.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/RuntimeSystem.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {

class Transform;

class TweenManager : public RuntimeSystem {
public:
    // What a transform tween drives.
    enum class Property : uint8_t { LocalScale, Position, LocalPosition };
    // Axes of a vector a tween drives; the others keep whatever value they have.
    enum Axes : uint8_t { X = 1, Y = 2, Z = 4, XYZ = 7 };

    TweenManager() = default;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;
    ~TweenManager() override;

    // The ease of tweens that set none.
    Ease defaultEase = Ease::OutQuad;

    Tween To(Transform* target, Property property, Vector3 end, uint8_t axes, float duration);
    Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
             float duration);
    Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end,
             float duration);
    Tween To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);

    // Each returns how many tweens it stopped.
    int Kill(std::string_view id, bool complete = false);
    int KillTarget(const void* target, bool complete = false);
    int KillAll(bool complete = false);

    bool IsTweening(std::string_view id) const;
    bool IsTweeningTarget(const void* target) const;
    // Tweens waiting or running.
    size_t ActiveCount() const;

    // One frame: scaled tweens advance by `scaledDelta`, real-time ones by `unscaledDelta`.
    void Advance(float scaledDelta, float unscaledDelta);

    int Order() const override { return kOrder; }
    void Update() override;
    void Shutdown() override;
    static constexpr int kOrder = 100;

private:
    friend class Tween;
    enum Flags : uint8_t { kStarted = 1, kRealTime = 2, kDead = 4 };
    enum class Kind : uint8_t { LocalScale, Position, LocalPosition, Custom };

    // What the frame loop reads, kept small so many tweens stay cheap to walk.
    struct Hot {
        float elapsed;
        float duration;
        float delay;
        Ease ease;
        Kind kind;
        uint8_t axes;
        uint8_t flags;
        uint32_t slot;
        Vector3 from;
        Vector3 to;
        Transform* transform;           // valid while `life` says alive
        const detail::LifeToken* life;  // null: not tied to an object
        size_t idHash;
    };
    // The rest, by stable slot; handles name a slot and its generation.
    struct Cold {
        uint32_t generation = 0;
        uint32_t dense = 0;
        bool used = false;
        std::string id;
        std::function<void()> onComplete;
        std::shared_ptr<detail::LifeToken> lifeOwner;
        const void* target = nullptr;
        std::function<Vector3()> get;
        std::function<void(Vector3)> set;
    };

    Tween Create(Kind kind, Transform* transform, Vector3 end, uint8_t axes, float duration);
    Hot* Find(uint32_t slot, uint32_t generation);
    const Hot* Find(uint32_t slot, uint32_t generation) const;
    Vector3 Read(const Hot& h) const;
    void Write(const Hot& h, Vector3 value);
    void Start(Hot& h);
    // Marks a tween dead; with `complete`, applies the end value and runs its callback.
    void Stop(size_t index, bool complete);
    void RunCompletion(uint32_t slot);
    void Compact();

    std::vector<Hot> hot_;
    std::vector<Cold> cold_;
    std::vector<uint32_t> freeSlots_;
    size_t deadCount_ = 0;
};

}  // namespace engine
