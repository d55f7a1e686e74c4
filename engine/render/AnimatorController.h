#pragma once
// The states an animator moves between: each plays a clip; triggers start transitions
// (from one state, or from any state), and a state whose clip does not loop may go on
// to a next state when it ends. Built in code, or read from JSON data files:
//   {"$type": "AnimatorController", "defaultState": "Idle",
//    "states": [{"name": "Idle"},
//               {"name": "Play", "clip": {...clip...} or "clip": "resource/path", "next": "Idle"}],
//    "transitions": [{"trigger": "play", "to": "Play"}, {"trigger": "x", "from": "Idle", "to": "Play"}],
//    "triggers": {"fall": "Play"}}   (shorthand for transitions from any state)
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/render/AnimationClip.h"

namespace engine {

class AnimatorController {
public:
    struct State {
        std::string name;
        std::shared_ptr<AnimationClip> clip;  // null: holds whatever is there
        float speed = 1.0f;
        // Entered when a non-looping clip ends; empty stays on the last frame.
        std::string next;
    };
    struct Transition {
        std::string trigger;
        std::string from;  // empty: from any state
        std::string to;
    };

    std::string name;
    // Entered when the animator is enabled; empty takes the first state.
    std::string defaultState;
    std::vector<State> states;
    std::vector<Transition> transitions;

    State& AddState(std::string stateName, std::shared_ptr<AnimationClip> clip = nullptr, std::string next = {});
    void AddTransition(std::string trigger, std::string to, std::string from = {});
    // A state named after the trigger, entered by it from any state; ends in `next`.
    State& AddTriggeredClip(const std::string& trigger, std::shared_ptr<AnimationClip> clip, std::string next = {});

    const State* FindState(std::string_view stateName) const;
    const State* DefaultState() const;
    // The first transition the trigger fires from `current`; null when none does.
    const Transition* FindTransition(std::string_view trigger, std::string_view current) const;
    bool HasTrigger(std::string_view trigger) const;

    // Throws FormatException with the reason when the JSON does not describe a controller.
    static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& j);
};

}  // namespace engine
