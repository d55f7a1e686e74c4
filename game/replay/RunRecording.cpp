#include "game/replay/RunRecording.h"

#include "engine/prefs/AtomicFile.h"
#include "game/GameApp.h"
#include "game/replay/BuildFingerprint.h"
#include "gameplay/GameManager.h"
#include "input/game/ControlLayout.h"
#include "localization/Localization.h"

namespace game::replay {

ReplayHeader HeaderOfRun(GameApp& app, uint32_t seed, int width, int height) {
    ReplayHeader h;
    h.seed = seed;
    // What the run resolved, so playback does not depend on the player's stored choices.
    auto locale = localization::Localization::SelectedLocale();
    h.language = locale ? locale->Code() : app.options().locale;
    if (ControlLayout* layout = ControlLayout::Find())
        h.layout = layout->Layout();
    else
        h.layout = app.options().controlLayout;
    h.startsInGame = app.options().startFirstGame;
    h.launchSplash = app.options().launchSplash;
    h.width = width;
    h.height = height;
    h.frameDelta = app.options().frameDelta;
    h.buildVersion = MB_VERSION;
    h.fingerprint = BuildFingerprint();
    return h;
}

bool PlayingHardMode() {
    const GameManager* gm = GameManager::instance.get();
    return gm && gm->isHardMode;
}

std::string WriteReplayFile(const std::filesystem::path& path, const std::string& bytes) {
    return engine::ReplaceFileAtomically(path, bytes);
}

}  // namespace game::replay
