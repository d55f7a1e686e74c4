/*
 * Each call looks its tween up again in the manager by slot and generation, and a failed lookup
 * turns the call into a no-op. Settings go partly to the record found and partly to the manager's
 * cold_ entry for the same slot.
 */
#include "engine/tween/Tween.h"

#include "engine/tween/TweenManager.h"

namespace engine {

Tween& Tween::SetEase(Ease ease) {
    // Unset takes the manager's default as it is now; changing that default later does not affect
    // this tween.
    if (auto* h = manager_ ? manager_->Find(slot_, generation_) : nullptr)
        h->ease = ease == Ease::Unset ? manager_->defaultEase : ease;
    return *this;
}

Tween& Tween::SetId(std::string id) {
    if (auto* h = manager_ ? manager_->Find(slot_, generation_) : nullptr) {
        // Hash before the move below empties id.
        h->idHash = std::hash<std::string_view>{}(id);
        manager_->cold_[slot_].id = std::move(id);
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (auto* h = manager_ ? manager_->Find(slot_, generation_) : nullptr)
        if (!(h->flags & TweenManager::kStarted)) h->delay = seconds > 0 ? seconds : 0;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (manager_ && manager_->Find(slot_, generation_))
        manager_->cold_[slot_].onComplete = std::move(callback);
    return *this;
}

Tween& Tween::SetUpdate(bool independentUpdate) {
    if (auto* h = manager_ ? manager_->Find(slot_, generation_) : nullptr) {
        if (independentUpdate) {
            h->flags |= TweenManager::kRealTime;
        } else {
            h->flags &= static_cast<uint8_t>(~TweenManager::kRealTime);
        }
    }
    return *this;
}

Tween& Tween::SetTarget(const Object* target) {
    auto* h = manager_ ? manager_->Find(slot_, generation_) : nullptr;
    if (!h || h->kind != TweenManager::Kind::Custom) return *this;  // transform tweens keep their transform
    auto& c = manager_->cold_[slot_];
    c.target = target;
    c.lifeOwner = target ? target->LifeToken() : nullptr;
    // A plain pointer borrowed from lifeOwner, so the two must change together.
    h->life = c.lifeOwner.get();
    return *this;
}

void Tween::Kill(bool complete) {
    if (manager_ && manager_->Find(slot_, generation_))
        manager_->Stop(manager_->cold_[slot_].dense, complete);
}

bool Tween::IsActive() const {
    const TweenManager* m = manager_;
    const auto* h = m ? m->Find(slot_, generation_) : nullptr;
    // A tween whose target is destroyed counts as inactive at once, even while the manager still
    // finds it.
    return h && !(h->life && !h->life->alive);
}

}  // namespace engine
