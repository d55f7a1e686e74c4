#pragma once
// One end of the lid: it tells its lid while it overlaps the bowl's target of its own side.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "gameplay/LR.h"

namespace game {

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
