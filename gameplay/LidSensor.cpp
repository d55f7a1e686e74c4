/*
 * Turns trigger enter and exit events into one of two flags on the lid, which the lid reads in its
 * own Update to time the hold.
 */
#include "gameplay/LidSensor.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "gameplay/WatermelonLid.h"

namespace game {

void LidSensor::Start() {
    // Only the direct parent is searched; while no lid is known, Set drops the events.
    if (engine::GameObject* parent = gameObject()->parent()) watermelonLid = parent->GetComponent<WatermelonLid>();
}

void LidSensor::OnTriggerEnter2D(engine::Collider2D* other) {
    Set(other, true);
}

void LidSensor::OnTriggerExit2D(engine::Collider2D* other) {
    Set(other, false);
}

void LidSensor::Set(engine::Collider2D* other, bool detected) {
    if (!other || !watermelonLid) return;
    // Side and tag must agree, so a left sensor crossing the right target changes nothing.
    if (side == LR::Left && other->CompareTag("LidSensorL")) watermelonLid->LSensorDetected = detected;
    else if (side == LR::Right && other->CompareTag("LidSensorR")) watermelonLid->RSensorDetected = detected;
}

}  // namespace game
