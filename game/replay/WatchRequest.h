#pragma once
// Watching a kept game from the title: the program that can play one back in its window (the
// desktop game) sets a handler; the title offers "Watch best game" only then, and a press
// hands the file to it.
#include <filesystem>
#include <functional>

namespace game::replay {

using WatchHandler = std::function<void(const std::filesystem::path& file)>;

// Null: this program offers no watching (the page, the headless runs).
void SetWatchHandler(WatchHandler handler);
bool CanWatch();
// Hands `file` to the handler; false without one.
bool Watch(const std::filesystem::path& file);

}  // namespace game::replay
