#pragma once
// The driver's `state`: one JSON object describing the run as a player and a host see it.
#include <string>

#include <nlohmann/json.hpp>

namespace engine {
class Runtime;
}

namespace game::driver {

class StateWriter {
public:
    // The achievement identifiers the game reports.
    static constexpr const char* kAchievements[] = {"FIX_HEAD", "FIX_HEAD_HARDMODE", "REGAIN_ALL_EMOTIONS"};

    explicit StateWriter(engine::Runtime& runtime) : runtime_(runtime) {}

    // The state now. Reading it consumes the record of sounds played: the next state lists
    // only the sounds played after this one.
    nlohmann::ordered_json Take();
    // Take() as one line of text.
    std::string TakeLine();

    // Forgets the sounds played so far (a bot run that never asks for the state).
    static void DropSoundRecord();

private:
    engine::Runtime& runtime_;
};

}  // namespace game::driver
