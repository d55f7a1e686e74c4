#pragma once
// The one controller of play: the scene references of both modes, the piece queue, the
// held piece, the bowl, and starting, pausing, ending and restarting a game.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {
class Image;
class Text;
class RectTransform;
class ParticleSystem;
class SpriteRenderer;
}  // namespace engine

namespace game {

class SoundManager;
class QuestPopup;

class GameManager : public engine::BehaviourT<GameManager> {
public:
    enum class State : int32_t { Playing = 0, Stop = 1 };

    static engine::Ref<GameManager> instance;

    engine::Ref<SoundManager> soundManager;
    State state = State::Stop;
    bool isHardMode = false;
    engine::Ref<engine::GameObject> mainScreen_hardMode;
    engine::Ref<engine::GameObject> gameplayScreen_hardMode, gameplayScreen_normalMode;
    engine::Ref<engine::GameObject> watermelonBowl_normalMode, watermelonBowl_hardMode;
    std::vector<engine::Ref<engine::GameObject>> animalTemplates_hardMode;
    engine::Ref<engine::GameObject> abolutionBlocks_noraml, abolutionBlocks_hardMode;
    engine::Ref<engine::GameObject> gameIntroCanvas_hardMode, gameIntroCanvas_normalMode;
    engine::Ref<engine::GameObject> watermelonLidTemplate_hardMode;
    engine::Ref<engine::GameObject> lidSensorParent_normalMode, lidSensorParent_hardMode;
    engine::Ref<engine::GameObject> gameoverCanvas_normalMode, gameoverCanvas_hardMode;
    engine::Ref<engine::GameObject> trueEndigScreen_normalMode, trueEndigScreen_hardMode;
    engine::Ref<engine::GameObject> TrueEndGuidePopup_noramlMode, TrueEndGuidePopup_hardMode;
    engine::Ref<engine::GameObject> mainScreen;
    engine::Ref<engine::GameObject> mainScreenCanvas;
    engine::Ref<engine::GameObject> gameplayScreen;
    engine::Ref<engine::GameObject> gameplayCanvas;
    engine::Ref<engine::GameObject> gameIntroCanvas;
    engine::Ref<engine::GameObject> gameoverCanvas;
    engine::Ref<engine::GameObject> trueEndigScreen;
    engine::Ref<engine::GameObject> pauseCanvas;
    engine::Ref<engine::GameObject> watermelonBowl;
    engine::Ref<engine::GameObject> blocks;
    engine::Ref<engine::Image> nextThumnailIcon, afterNextThumnailIcon;
    engine::Ref<engine::GameObject> lifeUI;
    engine::Ref<engine::Text> lifeText;
    engine::Ref<engine::GameObject> FogEffectPool, LifeGainEffectPool;
    engine::Ref<engine::GameObject> AbolutionBlocks;
    engine::Color AbolutionBlockDisableColor;
    engine::Ref<engine::GameObject> AbolutionBlockTeaserTexts;
    engine::Ref<engine::GameObject> CycleBlockNamePanel;
    engine::Ref<engine::GameObject> tutoText;
    std::vector<engine::Ref<engine::ParticleSystem>> clearParticleEffects;
    std::vector<engine::Ref<engine::GameObject>> animalTemplates;
    engine::Ref<engine::GameObject> watermelonLidTemplate;
    engine::Ref<engine::GameObject> lidSensorParent;
    engine::Ref<engine::GameObject> TrueEndTeaser;
    engine::Ref<QuestPopup> questClearPopup;
    engine::Ref<engine::GameObject> TrueEndGuidePopup;
    engine::Ref<engine::GameObject> skipBtn;
    engine::Ref<engine::SpriteRenderer> MelonJuiceStain;
    std::vector<int> animalLevelHeartGainAmount;
    std::vector<int> lifeGainData;
    float animalRotateWeight = 1.5f;
    float bowlRotateWeight = 0.3f;
    engine::Vector3 blockSpawnPos{0, 10, 0};
    float blockSpawnCoolTime = 0;
    float RotSoundTerm = 0;
    int life = 3;
    int currentMaxLevel = 0;
    engine::Ref<engine::GameObject> lastDropBlock;
    engine::Ref<engine::GameObject> grabBlock;
    bool canControlGrabBlock = false;
    int nextBlockIndex = 0;
    int afterNextBlockIndex = 0;
    bool isFirstBlockDetected = false;
    float lastPlayedTime_block = 0;
    bool hasPlayedMelonRotSound = false;
    float lastPlayedTime_melon = 0;
    engine::Ref<engine::GameObject> rewardCanvas;
    engine::Ref<engine::RectTransform> rewardBtn;

    // Number of heart slots below lifeUI; counted by Init.
    int Limit() const { return limit_; }

    void Awake() override;
    void Start() override;
    const engine::MethodTable* Methods() const override;

    // Game cycle.
    void Init();
    void GenerateBlock();
    void Retry();
    void GameOver();
    void GoToMainScreen();
    void ToggleHardMode(bool _isHardMode);
    void GameSet_firstStart_ByMode();
    void ActivePauseScreen();
    void InactivePauseScreen();
    // The game went out of the player's sight (the browser page hidden): a game in play
    // pauses as the pause button pauses it; anything else stays as it is.
    void PauseWhenHidden();

    // The held piece and the bowl.
    void BlockDrop();
    void BlockFlip();
    void BlockRot(bool isLeft);
    void BowlRot(bool isLeft);
    void PlayPeriodicSFX_block();
    void PlayPeriodicSFX_melon();
    void SetGrabBlockControllable();
    void SetNextBlockThumnail(int blockIndex, engine::Image* image);

    // Plays the first free effect of a pool at `pos`; a fully busy pool plays nothing.
    void PlayEffect(engine::Vector3 pos, engine::GameObject* pool);

    // Hearts (GameManagerLife.cpp).
    void InitLife(int v);
    void SetLife(int changeAmount);
    void DrawLife(int life);
    void GetReward();
    // The same request, telling the caller how it ended: `onRewarded` runs after the two
    // hearts are added, `onFailed` when the advertisement failed or ended unearned.
    void GetReward(std::function<void()> onRewarded, std::function<void()> onFailed);
    void SetupRewardCanvas(bool display);

    // Progression and the true ending (GameManagerProgression.cpp).
    // Piece levels run from 0 to kLevelCount - 1; calls by name outside that are refused.
    static constexpr int kLevelCount = 10;
    void SetTrueEndingMission();
    void SetCycleBlockInfo(int level);
    void EnableQuestPopup(int maxLevel);
    void TrueEnd_DisableLevel0Blocks();

    // The template of a level in the current mode; null outside the array.
    engine::GameObject* TemplateOf(int level) const;
    // Level of the after-next piece drawn from the current highest level.
    int DrawAfterNextLevel() const;

private:
    void SetLimit(int value) { limit_ = value; }
    void EnsureModeMusic();
    void CountLimit();

    int limit_ = 0;
};

}  // namespace game
