/*
 * Turns what happens to a piece into progress or loss. Contacts arrive in OnCollisionEnter2D and
 * are sorted by tag: two pieces of one level become one of the next, the dead zone costs a heart,
 * and the first touch of the bowl opens the progress display. FixedUpdate takes the same heart
 * from a piece that drops below the fall limit. Hearts, templates and effect pools live in the
 * GameManager, which Awake stores and each rule tests for null.
 */
#include "gameplay/Animal.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "audio/SoundManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "gameplay/GameManager.h"
#include "gameplay/PlayScreens.h"
#include "gameplay/WatermelonBowl.h"

namespace game {

using engine::GameObject;

namespace {

// The level is used as child index, so the children of both parents must be in level order. White
// undoes the tint Init gave the icon.
void SetIconReached(GameManager& gm, int level) {
    if (GameObject* icon = engine::ChildObjectAt(gm.AbolutionBlocks.get(), level))
        if (auto* image = icon->GetComponent<engine::Image>()) image->color = engine::Color(1, 1, 1, 1);
    if (GameObject* teaser = engine::ChildObjectAt(gm.AbolutionBlockTeaserTexts.get(), level))
        teaser->SetActive(false);
}

void ShowBowlFace(GameManager& gm, int level) {
    if (!gm.watermelonBowl) return;
    if (auto* bowl = gm.watermelonBowl->GetComponent<WatermelonBowl>()) bowl->SetFace(level);
}

void SetColliderEnabled(GameObject* go, bool enabled) {
    if (auto* collider = go->GetComponent<engine::PolygonCollider2D>()) collider->SetEnabled(enabled);
}

}  // namespace

void Animal::Awake() {
    gameManager = GameManager::instance;
    soundManager = SoundManager::instance;
}

// Corrects by one turn at most, so the result lies within -180 to 180 only for input from -540 to
// 540: 350 becomes -10, while 725 becomes 365.
float Animal::NormalizeAngle(float degrees) {
    if (degrees > 180.0f) return degrees - 360.0f;
    if (degrees < -180.0f) return degrees + 360.0f;
    return degrees;
}

void Animal::PlaySound(const engine::AudioClipPtr& clip) const {
    if (soundManager) soundManager->PlayEffectSound(clip);
}

void Animal::PlayScaleUpAni() {
    GameManager* gm = gameManager.get();
    if (gm && level >= 0 && level < int(gm->animalTemplates.size()) && gm->animalTemplates[size_t(level)])
        targetScale = gm->animalTemplates[size_t(level)]->transform().localScale();
    transform()->SetLocalScale(engine::Vector3::zero());
    transform()->SetLocalScale(targetScale);
    BlockIsReady();
}

void Animal::BlockIsReady() {
    if (gameManager) gameManager->canControlGrabBlock = true;
}

void Animal::FixedUpdate() {
    GameManager* gm = gameManager.get();
    if (!gm || gm->state != GameManager::State::Playing) return;
    if (transform()->position().y < kFallOutHeight) Lost();
}

// A piece out of play costs a heart and is destroyed rather than pooled.
void Animal::Lost() {
    GameObject* self = gameObject();
    if (GameManager* gm = gameManager.get()) {
        gm->SetLife(-1);
        if (soundManager) PlaySound(soundManager->blockOut);
        if (gm->watermelonBowl)
            if (auto* animator = gm->watermelonBowl->GetComponent<engine::Animator>())
                animator->SetTrigger("blockOut");
    }
    engine::Destroy(self);
}

void Animal::OnCollisionEnter2D(const engine::Collision2D& collision) {
    GameObject* other = collision.gameObject();
    if (!other) return;
    if (other->CompareTag("Animal")) {
        if (auto* otherAnimal = other->GetComponent<Animal>()) Merge(*otherAnimal);
    } else if (other->CompareTag("DeadZone")) {
        Lost();
    } else if (other->CompareTag("Bowl")) {
        FirstLanding();
    }
}

void Animal::Merge(Animal& other) {
    GameManager* gm = gameManager.get();
    if (!gm || other.level != level) return;
    GameObject* self = gameObject();
    GameObject* otherGo = other.gameObject();

    engine::Vector3 p = transform()->position();
    const engine::Vector3 q = other.transform()->position();

    // Both colliders go off before the height test below can return, so neither piece starts a new
    // contact while the pair is being replaced.
    SetColliderEnabled(self, false);
    SetColliderEnabled(otherGo, false);

    // The higher piece of the pair merges; on an exact tie the one handling the contact
    // first. Both receive the contact in the same step, so the lower one just stands aside.
    if (p.y == q.y) p.y += engine::Random::Range(0.0f, 0.01f);
    if (p.y < q.y) return;

    const float a = NormalizeAngle(transform()->eulerZ());
    const float b = NormalizeAngle(other.transform()->eulerZ());
    // The mean of the two normalized angles. For 350 and 20 degrees: a = -10, b = 20, so -10 + 30
    // * 0.5 = 5; the raw values would have given 185.
    const float angle = std::min(a, b) + std::fabs(a - b) * 0.5f;

    // Hidden, not destroyed: both stay under gm->blocks, where GenerateBlock can take them again.
    self->SetActive(false);
    otherGo->SetActive(false);

    const int newLevel = level + 1;
    const int levelCount = int(gm->animalTemplates.size());
    // Two pieces of the top level have no next one. With ten templates, two of level 9 give
    // newLevel 10, and the true ending starts with both pieces gone.
    if (newLevel == levelCount) {
        gm->SetTrueEndingMission();
        return;
    }

    const engine::Vector3 m{(p.x + q.x) / 2, (p.y + q.y) / 2, (p.z + q.z) / 2};
    if (GameObject* tmpl = gm->TemplateOf(newLevel); tmpl && gm->blocks) {
        GameObject* merged = engine::Instantiate(*tmpl, gm->blocks.get());
        merged->transform().SetPosition(m);
        merged->transform().SetRotation(engine::Quaternion::EulerZ(angle));
        SetColliderEnabled(merged, true);
        if (auto* animal = merged->GetComponent<Animal>()) {
            // The copy must carry its new level and mode, which the next contact and the pool
            // search in GenerateBlock compare.
            animal->level = newLevel;
            animal->isHardMode = gm->isHardMode;
        }
    }

    // Once per level and game; currentMaxLevel also sets the range DrawAfterNextLevel picks from.
    if (gm->currentMaxLevel < newLevel) {
        gm->currentMaxLevel = newLevel;
        SetIconReached(*gm, newLevel);
        gm->SetCycleBlockInfo(newLevel);
        ShowBowlFace(*gm, newLevel);
    }

    // lifeGainData is this game's own copy, and the entry is zeroed below, so a level pays its
    // hearts once per game. A level past the end of the list pays nothing.
    const int hearts = newLevel < int(gm->lifeGainData.size()) ? gm->lifeGainData[size_t(newLevel)] : 0;
    if (hearts != 0) {
        engine::Log::Info(std::to_string(newLevel) + "브릭 만들기 퀘스트 완료!");
        if (gm->questClearPopup) gm->questClearPopup->Play(newLevel);
        gm->SetLife(hearts);
        gm->lifeGainData[size_t(newLevel)] = 0;
        gm->PlayEffect(m, gm->LifeGainEffectPool.get());
        if (soundManager) PlaySound(soundManager->heartGainMerge);
    } else {
        gm->PlayEffect(m, gm->FogEffectPool.get());
        if (soundManager) PlaySound(soundManager->merge);
    }

    // Runs at every merge into the top level, not just the first.
    if (newLevel == levelCount - 1) {
        if (gm->TrueEndTeaser) gm->TrueEndTeaser->SetActive(true);
        for (auto& effect : gm->clearParticleEffects)
            if (effect) effect->Play();
        if (soundManager) PlaySound(soundManager->confetti);
        gm->TrueEnd_DisableLevel0Blocks();
        if (IAchievementReporter::instance) IAchievementReporter::instance->Achieve("REGAIN_ALL_EMOTIONS");
    }
}

void Animal::FirstLanding() {
    GameManager* gm = gameManager.get();
    // Init clears the flag, so the rest runs once per game. Level 0 can be fixed here because Init
    // puts a level 0 piece first in the queue.
    if (!gm || gm->isFirstBlockDetected) return;
    gm->isFirstBlockDetected = true;
    SetIconReached(*gm, 0);
    if (gm->CycleBlockNamePanel) gm->CycleBlockNamePanel->SetActive(true);
    gm->SetCycleBlockInfo(0);
    ShowBowlFace(*gm, 0);
    if (gm->tutoText) gm->tutoText->SetActive(false);
}

}  // namespace game
