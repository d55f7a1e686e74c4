/*
 * Collects the start conditions of a run into a replay header and writes finished replays to disk.
 * The preferences are carried as the raw text of their file, while language, control layout and
 * splash are taken from the running app, so HeaderOfRun needs an app that has already resolved
 * them.
 */
#include "game/replay/RunRecording.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/prefs/AtomicFile.h"
#include "engine/prefs/Preferences.h"
#include "game/GameApp.h"
#include "game/replay/BuildFingerprint.h"
#include "gameplay/GameManager.h"
#include "input/game/ControlLayout.h"
#include "localization/Localization.h"

namespace game::replay {

std::string StoredPreferencesNow() {
    const std::filesystem::path file = engine::Preferences::FilePath();
    std::error_code ec;
    if (file.empty() || !std::filesystem::is_regular_file(file, ec)) return {};
    // A file above kMaxStringBytes, or one whose size cannot be read, gives the same empty text as
    // no file.
    if (std::filesystem::file_size(file, ec) > kMaxStringBytes || ec) return {};
    // Binary mode keeps the bytes as stored, with no line ending translation.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

ReplayHeader HeaderOfRun(GameApp& app, uint32_t seed, int width, int height, std::string storedPreferences) {
    ReplayHeader h;
    h.storedPreferences = std::move(storedPreferences);
    h.seed = seed;
    // What the run resolved, so playback does not depend on the player's stored choices.
    auto locale = localization::Localization::SelectedLocale();
    // The option is only a fallback for when no locale is selected; the layout below follows the
    // same pattern.
    h.language = locale ? locale->Code() : app.options().locale;
    if (ControlLayout* layout = ControlLayout::Find())
        h.layout = layout->Layout();
    else
        h.layout = app.options().controlLayout;
    h.startsInGame = app.options().startFirstGame;
    // A window's launch shows the loading screen unless the first game starts at once.
    h.launchSplash = !h.startsInGame && (app.options().launchSplash || !app.headless());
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
