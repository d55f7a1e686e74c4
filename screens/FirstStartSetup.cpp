#include "screens/FirstStartSetup.h"

#include "audio/SoundManager.h"
#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "gameplay/GameManager.h"

namespace game {

void SetUpPlayFieldForFirstStart(engine::GameObject* titleScreen) {
    if (titleScreen) titleScreen->SetActive(false);
    GameManager* gm = GameManager::instance.get();
    engine::Camera* cam = engine::Camera::main();
    if (cam) cam->orthographicSize = 14;
    if (gm) {
        if (gm->gameplayScreen) gm->gameplayScreen->SetActive(true);
        if (gm->gameIntroCanvas) gm->gameIntroCanvas->SetActive(true);
        // The play-field overlay is hidden on the title screen and comes back with the field.
        if (gm->gameplayCanvas) gm->gameplayCanvas->SetActive(true);
    }
    if (cam) {
        if (engine::GameObject* rig = cam->gameObject()->parent())
            if (auto* animator = rig->GetComponent<engine::Animator>()) animator->SetEnabled(false);
        cam->gameObject()->transform().SetPosition({0, 0, -9.824783f});
    }
    if (SoundManager::instance && SoundManager::instance->asBGM) SoundManager::instance->asBGM->Play();
    if (gm && gm->watermelonBowl)
        gm->watermelonBowl->transform().SetLocalRotation(engine::Quaternion::identity());
}

}  // namespace game
