#pragma once
// The cracked-off top of the head in the true-ending mission. Held with both sensors on the
// bowl's targets long enough, it fixes the head; lost in the dead zone, a new one falls.
#include "engine/core/Behaviour.h"

namespace game {

class WatermelonLid : public engine::BehaviourT<WatermelonLid> {
public:
    // The only stored value ("Gold", "JackOLantern") that counts as a fixed head.
    static constexpr int kStoredResultMarker = 724;

    bool LSensorDetected = false;
    bool RSensorDetected = false;
    float elaptime = 0;
    float stayingTime = 1.5f;

    void Update() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

private:
    void FixHead();
};

}  // namespace game
