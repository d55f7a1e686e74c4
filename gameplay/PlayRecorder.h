#pragma once
// Keeps the player's records (PlayRecords) as games end: the controller tells it when a game
// starts and when it is over, the lid when the head is fixed. It times each game to its top
// level and shows the "new record" mark of the mode's game-over screen when the record moved.
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

class GameManager;

// How one finished game ended, as the records rank it (PlayRecords::Apply).
struct GameResult {
    bool hardMode = false;
    int topLevel = 0;
    int topMs = -1;  // game time to the top level, ms; -1: not reached
    bool headFixed = false;
};

class PlayRecorder : public engine::BehaviourT<PlayRecorder> {
public:
    // Raised once per finished game, after its records are stored (the replays keep the best).
    static engine::Event<const GameResult&>& gameEnded();

    static engine::Ref<PlayRecorder> instance;

    // The mark on the game-over screen of each mode: a text object, hidden until a game over
    // moves the record.
    engine::Ref<engine::GameObject> newRecordMark_normalMode, newRecordMark_hardMode;

    void Awake() override { instance = this; }
    void Update() override;

    void GameStarted(const GameManager& gm);
    // A game over (`headFixed` false) or a fixed head; counts once per game.
    void GameEnded(const GameManager& gm, bool headFixed);

    // Whether the last game that ended moved the record of its mode.
    bool lastGameMovedRecord() const { return lastMoved_; }
    // Games started in this run (first starts and retries alike).
    int gamesStarted() const { return gamesStarted_; }

private:
    void ShowMark(engine::GameObject* mark, bool shown);

    bool running_ = false;
    double startTime_ = 0;
    double topTime_ = -1;  // game time from the start to the top level; -1: not yet
    bool lastMoved_ = false;
    int gamesStarted_ = 0;
};

}  // namespace game
