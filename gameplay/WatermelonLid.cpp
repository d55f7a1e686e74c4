/*
 * Fixes the head once both sensor flags have stayed set for stayingTime, and replaces the lid when
 * it hits the dead zone. FixHead stores the result and reports it before it swaps the gameplay
 * canvas for the ending screen.
 */
#include "gameplay/WatermelonLid.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision2D.h"
#include "engine/prefs/Preferences.h"
#include "gameplay/GameManager.h"
#include "gameplay/PlayRecorder.h"
#include "gameplay/PlayScreens.h"

namespace game {

void WatermelonLid::Update() {
    if (!LSensorDetected || !RSensorDetected) {
        // Hold time does not add up across breaks: 1.4 s, then one frame with a sensor off, starts
        // again from 0.
        elaptime = 0;
        return;
    }
    elaptime += engine::Time::deltaTime();
    if (elaptime >= stayingTime) FixHead();
}

void WatermelonLid::FixHead() {
    GameManager* gm = GameManager::instance.get();
    const bool hard = gm && gm->isHardMode;
    engine::Preferences::SetInt(hard ? "JackOLantern" : "Gold", kStoredResultMarker);
    if (IAchievementReporter::instance) IAchievementReporter::instance->Achieve(hard ? "FIX_HEAD_HARDMODE" : "FIX_HEAD");
    if (PlayRecorder* records = PlayRecorder::instance.get(); records && gm) records->GameEnded(*gm, true);
    if (gm && gm->gameplayCanvas) gm->gameplayCanvas->SetActive(false);
    // Stops Update, which would otherwise fix the head again next frame while both flags stay set.
    SetEnabled(false);
    if (gm && gm->trueEndigScreen) gm->trueEndigScreen->SetActive(true);
}

void WatermelonLid::OnCollisionEnter2D(const engine::Collision2D& collision) {
    engine::GameObject* other = collision.gameObject();
    if (!other || !other->CompareTag("DeadZone")) return;
    engine::Destroy(gameObject());
    GameManager* gm = GameManager::instance.get();
    // With no life left, no new lid falls.
    if (gm && gm->life > 0) gm->SetTrueEndingMission();
}

}  // namespace game
