#pragma once
#include <cstdint>
// One end of the lid: it tells its lid while it overlaps the bowl's target of its own side.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace game {

// Which end of the lid a sensor sits on.
enum class LR : int32_t { Left = 0, Right = 1 };

class WatermelonLid;

class LidSensor : public engine::BehaviourT<LidSensor> {
public:
    LR side = LR::Left;
    engine::Ref<WatermelonLid> watermelonLid;

    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnTriggerExit2D(engine::Collider2D* other) override;

private:
    void Set(engine::Collider2D* other, bool detected);
};

}  // namespace game
