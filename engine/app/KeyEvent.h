#pragma once
#include <string>

namespace engine {

// A keyboard key going down or up. `key` is SDL's key name ("Left", "Space", "A",
// "Escape", "Return"); `repeat` marks auto-repeated downs.
struct KeyEvent {
    std::string key;
    bool down = true;
    bool repeat = false;
    bool shift = false, ctrl = false, alt = false;
};

}  // namespace engine
