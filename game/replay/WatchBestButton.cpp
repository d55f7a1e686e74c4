/*
 * Polls the replay folder about once a second to decide whether the button shows, and looks at
 * once when the mode changes, so the disk is not read every frame.
 */
#include "game/replay/WatchBestButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/replay/ReplayStore.h"
#include "game/replay/WatchRequest.h"
#include "gameplay/GameManager.h"

namespace game::replay {

namespace {
constexpr float kCheckEvery = 1.0f;

bool HardModeShown() {
    const GameManager* gm = GameManager::instance.get();
    return gm && gm->isHardMode;
}
}  // namespace

void WatchBestButton::Update() {
    if (!button) return;
    const int mode = HardModeShown() ? 1 : 0;
    // Unscaled time keeps the checks going while the game's time scale is zero.
    untilCheck_ -= engine::Time::unscaledDeltaTime();
    if (untilCheck_ > 0 && mode == shownMode_) return;
    untilCheck_ = kCheckEvery;
    shownMode_ = mode;
    const bool shown = CanWatch() && ReplayStore(ReplayStore::DefaultDirectory()).Best(mode == 1).has_value();
    if (button->activeSelf() != shown) button->SetActive(shown);
}

void WatchBestButton::Press() {
    // Looks the file up again, since it may have gone since the last check.
    if (auto best = ReplayStore(ReplayStore::DefaultDirectory()).Best(HardModeShown())) Watch(*best);
}

}  // namespace game::replay
