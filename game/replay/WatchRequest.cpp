/*
 * Keeps the watch handler in the current EngineServices, looked up anew on each call, so it
 * belongs to those services and not to the whole process.
 */
#include "game/replay/WatchRequest.h"

#include "engine/core/EngineServices.h"

namespace game::replay {

namespace {
struct WatchState {
    WatchHandler handler;
};
WatchState& State() { return engine::EngineServices::Current().Get<WatchState>(); }
}  // namespace

void SetWatchHandler(WatchHandler handler) { State().handler = std::move(handler); }

bool CanWatch() { return bool(State().handler); }

bool Watch(const std::filesystem::path& file) {
    // Tested first because calling an empty std::function throws.
    if (!State().handler) return false;
    State().handler(file);
    return true;
}

}  // namespace game::replay
