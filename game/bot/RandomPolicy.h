#pragma once
// A careless player: each piece goes to a random x over the bowl and drops after a random
// wait; the bowl is never turned. The game must still punish this.
#include <random>

#include "game/bot/Policy.h"

namespace game::bot {

class RandomPolicy final : public Policy {
public:
    static constexpr const char* kName = "random";
    // Longest wait at the aim before the drop, seconds.
    static constexpr double kMaxWait = 1.5;

    explicit RandomPolicy(uint32_t seed) : rng_(seed) {}

    std::string_view Name() const override { return kName; }
    float Aim(const GameManager& gm, const Animal& held) override;
    bool Release(const GameManager& gm, double waited) override;
    std::optional<float> Tilt(const GameManager&) override { return std::nullopt; }

private:
    std::mt19937 rng_;
    double wait_ = 0;
};

}  // namespace game::bot
