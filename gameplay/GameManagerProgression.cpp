// Progression during play: the name panel of the highest level, the heart-quest popup, the
// removal of level 0 once the top level exists, and the start of the true-ending mission.
#include <string>

#include "audio/SoundManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Text.h"
#include "gameplay/Animal.h"
#include "gameplay/GameManager.h"
#include "gameplay/PlayScreens.h"
#include "gameplay/WatermelonBowl.h"
#include "localization/Localization.h"

namespace game {

using engine::GameObject;

void GameManager::SetCycleBlockInfo(int level) {
    if (!CycleBlockNamePanel || CycleBlockNamePanel->transform().childCount() < 2) return;
    if (auto* name = CycleBlockNamePanel->transform().GetChild(0)->gameObject()->GetComponent<engine::Text>()) {
        // The selected locale with the project's fallback; a pending start-up finishes first.
        // A label that follows the language keeps the entry, to name it again on a change.
        if (auto* localized = name->gameObject()->GetComponent<ILocalizedLabel>())
            localized->SetEntry("감정" + std::to_string(level));
        else
            name->SetText(localization::Localization::GetLocalizedString("MainLocaleTable",
                                                                         "감정" + std::to_string(level)));
    }
    engine::Transform* dial = CycleBlockNamePanel->transform().GetChild(1);
    dial->SetLocalRotation(engine::Quaternion::identity());
    dial->RotateZ(-36.0f * float(level + 1));
}

void GameManager::EnableQuestPopup(int maxLevel) {
    if (questClearPopup) questClearPopup->Play(maxLevel);
}

// Clears level 0 from the queue, the hand and the bowl, in that order, so both queued levels are
// already above 0 when GenerateBlock replaces a held piece.
void GameManager::TrueEnd_DisableLevel0Blocks() {
    if (nextBlockIndex == 0) {
        // The lower bound of 1 keeps level 0 from being drawn again.
        nextBlockIndex = engine::Random::Range(1, 5);
        SetNextBlockThumnail(nextBlockIndex, nextThumnailIcon.get());
    }
    if (afterNextBlockIndex == 0) {
        afterNextBlockIndex = engine::Random::Range(1, 5);
        SetNextBlockThumnail(afterNextBlockIndex, afterNextThumnailIcon.get());
    }
    if (GameObject* held = grabBlock.get()) {
        auto* animal = held->GetComponent<Animal>();
        if (animal && animal->level == 0) {
            engine::Destroy(held);
            // The reference and the control flag are cleared before GenerateBlock, so nothing can
            // steer the destroyed piece.
            grabBlock = nullptr;
            canControlGrabBlock = false;
            GenerateBlock();
        }
    }
    if (!blocks) return;
    // Pieces are hidden rather than destroyed, which leaves the child list unchanged during the
    // walk. Children already destroyed or inactive are skipped.
    for (auto& child : blocks->children()) {
        if (!child->IsAlive() || !child->activeSelf()) continue;
        auto* animal = child->GetComponent<Animal>();
        if (!animal || animal->level != 0) continue;
        child->SetActive(false);
        if (auto* collider = child->GetComponent<engine::PolygonCollider2D>()) collider->SetEnabled(false);
    }
}

void GameManager::SetTrueEndingMission() {
    CancelInvoke("GenerateBlock");
    if (blocks)
        for (auto& child : blocks->children())
            if (child->IsAlive()) child->SetActive(false);
    lastDropBlock = nullptr;
    grabBlock = nullptr;
    if (lidSensorParent) lidSensorParent->SetActive(true);

    GameObject* tmpl = isHardMode ? watermelonLidTemplate_hardMode.get() : watermelonLidTemplate.get();
    if (tmpl && blocks) {
        GameObject* lid = engine::Instantiate(*tmpl, blocks.get());
        lid->transform().SetPosition(blockSpawnPos);
        if (auto* collider = lid->GetComponent<engine::PolygonCollider2D>()) collider->SetEnabled(true);
        if (auto* rb = lid->GetComponent<engine::Rigidbody2D>()) rb->SetGravityScale(1);
    }

    if (soundManager && soundManager->asBGM) {
        soundManager->asBGM->SetClip(soundManager->trueEndBgm);
        soundManager->asBGM->Play();
    }
    // The guide takes the teaser's place: its "merge two more" is done, and the two would
    // overlap over the field's top.
    if (TrueEndTeaser) TrueEndTeaser->SetActive(false);
    if (TrueEndGuidePopup) TrueEndGuidePopup->SetActive(true);
    if (watermelonBowl)
        if (auto* bowl = watermelonBowl->GetComponent<WatermelonBowl>()) bowl->SetTrueEndFace();
}

}  // namespace game
