/*
 * Times one game at a time. GameStarted resets the clock, Update notes when the top level is first
 * seen, and GameEnded stores the game through PlayRecords before it tells the listeners. The
 * running_ flag links them: an end counts once, and only after a start.
 */
#include "gameplay/PlayRecorder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/EngineServices.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "gameplay/GameManager.h"
#include "gameplay/PlayRecords.h"
#include "localization/Localization.h"

namespace game {

engine::Ref<PlayRecorder> PlayRecorder::instance;

namespace {
struct GameEndedEvent {
    engine::Event<const GameResult&> event;
};
}  // namespace

engine::Event<const GameResult&>& PlayRecorder::gameEnded() {
    return engine::EngineServices::Current().Get<GameEndedEvent>().event;
}

// A start while a game is still running drops that game unrecorded, since its times are simply
// overwritten.
void PlayRecorder::GameStarted(const GameManager&) {
    ++gamesStarted_;
    running_ = true;
    startTime_ = engine::Time::time();
    topTime_ = -1;
    ShowMark(newRecordMark_normalMode.get(), false);
    ShowMark(newRecordMark_hardMode.get(), false);
}

void PlayRecorder::Update() {
    const GameManager* gm = GameManager::instance.get();
    // Once topTime_ is set the check stops, which keeps the first time rather than the latest.
    if (!running_ || topTime_ >= 0 || !gm || gm->state != GameManager::State::Playing) return;
    if (gm->currentMaxLevel >= PlayRecords::kTopLevel) topTime_ = engine::Time::time() - startTime_;
}

void PlayRecorder::GameEnded(const GameManager& gm, bool headFixed) {
    if (!running_) return;
    running_ = false;
    // The merge that made the top level may have come in this very step.
    if (topTime_ < 0 && gm.currentMaxLevel >= PlayRecords::kTopLevel)
        topTime_ = engine::Time::time() - startTime_;
    // Whole milliseconds, at least 1 because Apply ignores 0: 83.4567 s gives 83457, 0 s gives 1,
    // and an unreached top level stays -1.
    const int topMs = topTime_ >= 0 ? int(std::lround(std::max(topTime_, 0.001) * 1000)) : -1;

    lastMoved_ = PlayRecords::Record(gm.isHardMode, gm.currentMaxLevel, topMs, headFixed);
    if (!headFixed)
        ShowMark(gm.isHardMode ? newRecordMark_hardMode.get() : newRecordMark_normalMode.get(), lastMoved_);
    gameEnded().Invoke(GameResult{gm.isHardMode, gm.currentMaxLevel, topMs, headFixed});
}

void PlayRecorder::ShowMark(engine::GameObject* mark, bool shown) {
    if (!mark) return;
    if (shown)
        if (auto* text = mark->GetComponent<engine::Text>())
            text->SetText(localization::Localization::GetLocalizedString("MainLocaleTable", "새 기록"));
    mark->SetActive(shown);
}

}  // namespace game
