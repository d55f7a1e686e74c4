#pragma once
// Posts into the input registry under any key, as a control posting under that key would.
// The driver's `post` command and the bot use it. The producer of each key lives as long
// as the poster, so a queued post always finds its producer when the clock applies it.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "input/registry/IInputBase.h"
#include "input/registry/InputState.h"
#include "input/registry/InputValue.h"

namespace game::bot {

class InputPoster {
public:
    InputPoster() = default;
    InputPoster(const InputPoster&) = delete;
    InputPoster& operator=(const InputPoster&) = delete;

    // Queues (state, value) under `key`; the registry applies it at the end of the frame.
    void Post(const std::string& key, InputState state, InputValue value);

private:
    class Producer final : public IInputBase {
    public:
        explicit Producer(std::string key) : key_(std::move(key)) {}
        const std::string& InputKey() const override { return key_; }
        bool Invalid() const override { return false; }

    private:
        std::string key_;
    };

    std::map<std::string, std::unique_ptr<Producer>, std::less<>> producers_;
};

}  // namespace game::bot
