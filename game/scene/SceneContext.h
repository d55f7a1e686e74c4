#pragma once
// What the builders of the main scene create, handed from one builder to the next. The
// pointers are valid while the scene is being built; nothing keeps this struct afterwards.
#include <array>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {
class Animator;
class Camera;
class Image;
class ParticleSystem;
class RectTransform;
class Scene;
class SpriteRenderer;
class Text;
}  // namespace engine

namespace game {

class GameManager;
class QuestClearPopup;
class SoundManager;
class SteamAchievement;

// The content of one mode (normal or hard).
struct ModeContent {
    bool hard = false;
    std::vector<engine::GameObject*> pieceTemplates;  // by level
    engine::GameObject* lidTemplate = nullptr;
    engine::GameObject* gameplayScreen = nullptr;  // play field: background and bowl
    engine::GameObject* bowl = nullptr;            // the turning node on the head
    engine::GameObject* bowlBody = nullptr;        // the "Bowl"-tagged body
    engine::GameObject* lidSensorParent = nullptr;
    engine::GameObject* progressRow = nullptr;  // one icon per level
    engine::GameObject* mainScreen = nullptr;   // title screen
    engine::GameObject* gameIntroCanvas = nullptr;
    engine::GameObject* gameoverCanvas = nullptr;
    engine::GameObject* trueEndingScreen = nullptr;
    engine::GameObject* trueEndGuidePopup = nullptr;
};

struct SceneContext {
    engine::Scene* scene = nullptr;

    engine::GameObject* gameManagerObject = nullptr;
    GameManager* gameManager = nullptr;
    SoundManager* soundManager = nullptr;
    SteamAchievement* achievements = nullptr;

    engine::GameObject* cameraRig = nullptr;
    engine::Camera* camera = nullptr;

    engine::GameObject* blocks = nullptr;
    engine::GameObject* deadZone = nullptr;
    engine::GameObject* fogEffectPool = nullptr;
    engine::GameObject* lifeGainEffectPool = nullptr;
    std::vector<engine::ParticleSystem*> clearParticleEffects;
    engine::SpriteRenderer* melonJuiceStain = nullptr;

    // User interface.
    engine::GameObject* gameplayCanvas = nullptr;  // the play-field overlay (HUD)
    engine::GameObject* mainScreenCanvas = nullptr;
    engine::GameObject* pauseCanvas = nullptr;
    engine::GameObject* rewardCanvas = nullptr;
    engine::RectTransform* rewardBtn = nullptr;
    engine::GameObject* lifeUI = nullptr;
    engine::Text* lifeText = nullptr;
    engine::Image* nextThumnailIcon = nullptr;
    engine::Image* afterNextThumnailIcon = nullptr;
    engine::GameObject* teaserTexts = nullptr;
    engine::GameObject* cycleBlockNamePanel = nullptr;
    engine::GameObject* tutoText = nullptr;
    engine::GameObject* trueEndTeaser = nullptr;
    QuestClearPopup* questClearPopup = nullptr;
    engine::GameObject* skipBtn = nullptr;
    // The settings: the pause screen's sub-panel (filled by the settings builder).
    engine::GameObject* pauseSettingsPanel = nullptr;

    ModeContent normal;
    ModeContent hard;

    SceneContext() { hard.hard = true; }

    ModeContent& Mode(bool isHard) { return isHard ? hard : normal; }
};

}  // namespace game
