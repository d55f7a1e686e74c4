/*
 * Creates the objects that stand apart from both modes: the controller, the sound controller with
 * its clips, the achievement reporter, the event system and the camera on its rig. Each builder
 * leaves pointers to what it made in the SceneContext, where later builders pick them up. The
 * camera starts at the title position, and the rig's animator carries the clips that move it from
 * there to the play field and back.
 */
#include "audio/SoundManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "game/scene/IntroClips.h"
#include "game/scene/SceneBuilders.h"
#include "game/scene/SceneParts.h"
#include "game/scene/Tuning.h"
#include "gameplay/GameManager.h"
#include "screens/SteamAchievement.h"
#include "screens/ToggleObjectOnBegin.h"
#include "services/LocalAchievementService.h"

namespace game {

using engine::GameObject;

void BuildManagers(SceneContext& ctx) {
    ctx.gameManagerObject = GameObject::Create("GameManager");
    ctx.gameManager = ctx.gameManagerObject->AddComponent<GameManager>();
    ctx.gameManagerObject->AddComponent<ToggleObjectOnBegin>();

    GameObject* soundObject = GameObject::Create("SoundManager");
    auto* sound = soundObject->AddComponent<SoundManager>();
    // Music and effects each get a source on a child of their own. The clips below are fetched by
    // name, and Clip returns null for a name the sound set lacks, so a misspelt name leaves its
    // field null instead of stopping the build.
    sound->asBGM = GameObject::Create("Music", soundObject)->AddComponent<engine::AudioSource>();
    sound->asEffect = GameObject::Create("Effects", soundObject)->AddComponent<engine::AudioSource>();
    sound->blockRotSound = scene::Clip("blockRotSound");
    sound->melonRotSound = scene::Clip("melonRotSound");
    sound->bgm = scene::Clip("bgm");
    sound->hardModeBgm = scene::Clip("hardModeBgm");
    sound->trueEndBgm = scene::Clip("trueEndBgm");
    sound->drop = scene::Clip("drop");
    sound->merge = scene::Clip("merge");
    sound->heartGainMerge = scene::Clip("heartGainMerge");
    sound->blockOut = scene::Clip("blockOut");
    sound->confetti = scene::Clip("confetti");
    sound->flip = scene::Clip("flip");
    ctx.soundManager = sound;

    ctx.achievements = GameObject::Create("SteamAchievement")->AddComponent<SteamAchievement>();
    // Achievements are kept on this machine, beside the stored preferences.
    ctx.achievements->service =
        std::make_shared<services::LocalAchievementService>(services::LocalAchievementService::DefaultFile());
    GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
}

void BuildCamera(SceneContext& ctx) {
    using tuning::kCameraDepth;
    // Both end points share kCameraDepth, so travelling between them changes only x and y.
    const engine::Vector3 title{tuning::kTitleViewPosition.x, tuning::kTitleViewPosition.y, kCameraDepth};
    const engine::Vector3 field{0, 0, kCameraDepth};

    // The animator sits on the rig and its clips find the camera by child name. The name given
    // here must therefore stay equal to the one in the position keys below.
    ctx.cameraRig = GameObject::Create("CameraRig");
    GameObject* camObject = GameObject::Create("Main Camera", ctx.cameraRig);
    camObject->SetTag("MainCamera");
    camObject->transform().SetLocalPosition(title);
    ctx.camera = camObject->AddComponent<engine::Camera>();
    ctx.camera->orthographicSize = tuning::kCameraOrthographicSize;
    // The sky between the title screens and the play field, which the intro's camera crosses.
    ctx.camera->backgroundColor = engine::Color::FromHex(0x8FD3FF);

    // The rig moves the camera between the title screens and the play field.
    auto goToStart = std::make_shared<engine::AnimationClip>();
    // Despite its place first in the list, this is the way back: from the field at 0 to the title
    // at 0.8 seconds.
    goToStart->name = "goToStart";
    goToStart->AddPositionKey("Main Camera", 0, field);
    goToStart->AddPositionKey("Main Camera", 0.8f, title);
    auto intro = intro::CameraIntro(title, field);
    auto* animator = ctx.cameraRig->AddComponent<engine::Animator>();
    animator->SetRuntimeAnimatorController(
        scene::TriggeredController("CameraRig", {{"goToStart", goToStart}, {"intro", intro}}));
}

}  // namespace game
