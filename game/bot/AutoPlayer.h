#pragma once
// A simple player: its policy chooses where each piece goes, when it drops and how the bowl
// is held (the careful policy unless told otherwise); it takes the heart offer (or declines
// it), resumes a paused game and retries after a game over. It plays through the doors a
// player uses: posts under the action names (as the on-screen controls do) and taps on the
// screens' buttons through the event system.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "game/bot/BotStats.h"
#include "game/bot/CarefulPolicy.h"
#include "game/bot/InputPoster.h"
#include "game/bot/Policy.h"

namespace engine {
struct PointerEvent;
class GameObject;
class Runtime;
}  // namespace engine

namespace game {
class Animal;
class GameManager;
}  // namespace game

namespace game::bot {

struct AutoPlayerOptions {
    std::unique_ptr<Policy> policy;  // none: the careful policy
    bool takeOffers = true;          // watch the advertisement for hearts, or decline it
};

class AutoPlayer {
public:
    // Most the careful policy tilts the bowl, degrees.
    static constexpr float kMaxTilt = CarefulPolicy::kMaxTilt;
    // How near (world units) the held piece must be to its aim before the drop.
    static constexpr float kAimTolerance = 0.05f;

    explicit AutoPlayer(engine::Runtime& runtime, AutoPlayerOptions options = {});

    // Looks at the game after a frame and posts what the next frames should do.
    void Tick();
    // Counts the game in progress (end of the run).
    void Finish();

    const BotStats& stats() const { return stats_; }
    // A game has started and is not over yet.
    bool inGame() const { return inGame_; }

    // The careful policy's choices, exposed for its tests.
    // The world x the bot aims the held piece at.
    static float ChooseAim(const GameManager& gm, const Animal& held);
    // The bowl angle (degrees) that counters the pile's lean.
    static float ChooseTilt(const GameManager& gm);

private:
    void Observe(const GameManager& gm);
    bool HandleScreens(GameManager& gm);
    void PlayPiece(const GameManager& gm);
    void SteerBowl(const GameManager& gm);
    void SetHeld(const std::string& key, bool& held, bool want);
    // Taps the named button under `root`; false when it is not shown.
    bool Tap(const engine::GameObject* root, const std::string& button);
    // Queues a pointer event for the event system, recorded as a player's would be.
    static void Queue(const engine::PointerEvent& e);
    void Call(const GameManager& gm, const std::string& operation, bool arg);
    void EndGame();
    double Now() const;

    engine::Runtime& runtime_;
    AutoPlayerOptions options_;
    InputPoster input_;
    BotStats stats_;

    bool inGame_ = false;
    int gameHighest_ = 0;
    int lastLife_ = -1;
    uint64_t heldId_ = 0;  // the held piece the aim was chosen for
    float aim_ = 0;
    double heldSince_ = 0;
    double atAimSince_ = -1;  // when the held piece reached its aim
    bool dropPressed_ = false;
    bool bowlLeft_ = false, bowlRight_ = false;
    double droppedAt_ = -1;
    double screenSince_ = -1;  // when the current overlay (offer, game over, pause) showed
    std::string currentScreen_;
    int tapsHere_ = 0;
    double lastTap_ = -1;
    bool rewardTapped_ = false;
    std::vector<uint64_t> seen_;  // shown pieces at the last look
};

}  // namespace game::bot
