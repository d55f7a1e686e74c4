#include "screens/FirstStartSetup.h"

#include "audio/SoundManager.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "gameplay/GameManager.h"
#include "gameplay/GoldWatermelonSpriteChanger.h"
#include "screens/CanvasRatioManager.h"

namespace game {

namespace {

constexpr float kFieldCameraSize = 14;
constexpr engine::Vector3 kFieldCameraPosition{0, 0, -9.824783f};

void Activate(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (go) go->SetActive(shown);
}

void CheckGoldLookOn(engine::GameObject* go) {
    if (!go) return;
    // Virtual: the hard-mode changer runs its own check.
    if (auto* changer = go->GetComponent<GoldWatermelonSpriteChanger>()) changer->CheckGoldSpriteChange();
}

}  // namespace

void HideFieldBehindTitle() {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    Activate(gm->gameplayScreen, false);
    Activate(gm->gameoverCanvas, false);
}

void CheckTitleGoldLook(engine::GameObject* titleScreen) {
    CheckGoldLookOn(engine::ChildObjectAt(engine::ChildObjectAt(titleScreen, 1), 0));
}

void SetUpPlayFieldForFirstStart(engine::GameObject* titleScreen, bool normalMode) {
    GameManager* gm = GameManager::instance.get();
    engine::Camera* cam = engine::Camera::main();
    // 1. The title screen goes.
    if (titleScreen) titleScreen->SetActive(false);
    // 2. The field's view.
    // (A screen taller than 9:16 keeps the whole field's width in view.)
    if (cam) cam->orthographicSize = CanvasRatioManager::FieldOrthographicSize(kFieldCameraSize);
    // 3. The play field and how to play; the field's overlay comes back with them (the
    // title screen's lists hide it).
    if (gm) {
        Activate(gm->gameplayScreen, true);
        Activate(gm->gameIntroCanvas, true);
        Activate(gm->gameplayCanvas, true);
    }
    // 4. The juice of the cracked head.
    if (normalMode && gm && gm->watermelonBowl)
        if (engine::GameObject* juice = engine::ChildObjectAt(gm->watermelonBowl.get(), 5)) juice->SetActive(true);
    // 5. The camera leaves the rig's animation and stands over the field.
    if (cam) {
        if (engine::GameObject* rig = cam->gameObject()->parent())
            if (auto* animator = rig->GetComponent<engine::Animator>()) animator->SetEnabled(false);
        cam->gameObject()->transform().SetPosition(kFieldCameraPosition);
    }
    // 6. Music.
    if (SoundManager::instance && SoundManager::instance->asBGM) SoundManager::instance->asBGM->Play();
    // 7. The bowl stands straight.
    if (gm && gm->watermelonBowl)
        gm->watermelonBowl->transform().SetLocalRotation(engine::Quaternion::identity());
    // 8. The play-field watermelon shows the reward of a fixed head.
    if (normalMode && gm && gm->watermelonBowl) CheckGoldLookOn(engine::ChildObjectAt(gm->watermelonBowl.get(), 0));
    // 9. From now on the intro may be skipped.
    engine::Preferences::SetInt("skip", 1);
    // 10. The intro is over.
    if (gm) Activate(gm->skipBtn, false);
}

void ShowSkipButtonByPreference() {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    const bool skip = engine::Preferences::HasKey("skip") && engine::Preferences::GetInt("skip") == 1;
    Activate(gm->skipBtn, skip);
}

}  // namespace game
