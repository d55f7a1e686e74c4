/*
 * Builds what covers a switch between scenes: a scene with nothing in it to start from, and a
 * persistent switcher object that owns a full-screen loading canvas. BuildSceneLoader() makes the
 * canvas inactive, fills it with background, spinner and label, puts a looping clip on it, and
 * hands it to the ToScene component it returns.
 */
#include "game/scene/LoadingBuilder.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/scene/IntroClips.h"
#include "game/scene/SceneParts.h"
#include "screens/LocalizedText.h"
#include "screens/ToScene.h"

namespace game {

using engine::GameObject;

int RegisterBootScene(engine::SceneManager& scenes) {
    return scenes.AddBuildScene(std::string(kBootScenePath), [](engine::Scene&) {});
}

ToScene* BuildSceneLoader() {
    GameObject* root = GameObject::Create("ToScene");
    engine::DontDestroyOnLoad(root);
    // A canvas of its own, persistent too; built hidden, so its texts are read when shown.
    GameObject* loading = scene::UiCanvas("LoadingScreen", 100);
    loading->SetActive(false);
    engine::DontDestroyOnLoad(loading);
    // Over the whole screen, taking every press meant for what lies under it.
    auto* background = scene::UiFill("Background", loading)->AddComponent<engine::Image>();
    background->SetSprite(scene::Art("ui/loading_bg"));
    background->preserveAspect = false;
    background->raycastTarget = true;
    // SpinnerTurn() keys its rotation on the path "Spinner", so this child's name has to match it
    // or the clip finds nothing to turn.
    scene::UiImage("Spinner", loading, "ui/loading_spinner", {0.5f, 0.5f}, {0, -380}, {150, 150});
    scene::UiText("Label", loading, "Loading...", 64, {0.5f, 0.5f}, {0, -540}, {900, 100},
                  engine::TextAnchor::MiddleCenter, engine::Color::FromHex(0x3A2418))
        ->gameObject()
        ->AddComponent<TableTextOnEnable>()
        ->entry = "UI_Loading";
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->name = "LoadingScreen";
    controller->AddState("Spin", intro::SpinnerTurn());
    auto* animator = loading->AddComponent<engine::Animator>();
    // Unscaled time keeps the spinner's pace independent of the game's time scale.
    animator->updateMode = engine::AnimatorUpdateMode::UnscaledTime;
    animator->SetRuntimeAnimatorController(controller);

    auto* loader = root->AddComponent<ToScene>();
    // Root and canvas are both marked persistent, so this pointer still holds after a switch.
    loader->loading = loading;
    return loader;
}

}  // namespace game
