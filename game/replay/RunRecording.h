#pragma once
// Recording one run: the header is taken from the run as it stands after its start (the
// language and layout it resolved, the screen, the seed it was given), and the file is made
// when asked or when the recording ends.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "game/replay/ReplayRecorder.h"

namespace game {
class GameApp;
}

namespace game::replay {

// The stored preferences as the run about to start will read them (before GameApp starts).
std::string StoredPreferencesNow();

// The header of a run started with `seed` that `app` now plays (after app.Start()), on the
// stored preferences `storedPreferences` (StoredPreferencesNow before the start).
ReplayHeader HeaderOfRun(GameApp& app, uint32_t seed, int width, int height, std::string storedPreferences);

// Whether the game now played is in hard mode (false when no game has been set up).
bool PlayingHardMode();

// Writes `bytes` to `path` atomically (a reader sees the old file or the new one); the
// failure, empty on success.
std::string WriteReplayFile(const std::filesystem::path& path, const std::string& bytes);

}  // namespace game::replay
