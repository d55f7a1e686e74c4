/*
 * Sends each post to the input registry through one producer per key, made at the key's first use.
 */
#include "game/bot/InputPoster.h"

#include "game/replay/ReplayRecorder.h"
#include "input/registry/InputCtrl.h"

namespace game::bot {

void InputPoster::Post(const std::string& key, InputState state, InputValue value) {
    auto it = producers_.find(key);
    if (it == producers_.end()) it = producers_.emplace(key, std::make_unique<Producer>(key)).first;
    // The recorder must read the value before it is moved away below.
    if (auto* recorder = replay::ReplayRecorder::Active()) recorder->Post(key, state, value);
    InputCtrl::Update(*it->second, state, std::move(value));
}

}  // namespace game::bot
