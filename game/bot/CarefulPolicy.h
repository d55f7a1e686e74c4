#pragma once
// A thoughtful player: it drops each piece on an open piece of the same level when one
// lies within reach, otherwise on the low side of the pile near the middle; it waits for
// the pile to settle before letting go, and turns the bowl back toward level, leaning it a
// little against the pile's weight.
#include "game/bot/Policy.h"

namespace game::bot {

class CarefulPolicy final : public Policy {
public:
    static constexpr const char* kName = "careful";
    // Most the bowl is leaned, degrees: steeper and the pile slides out.
    static constexpr float kMaxTilt = 5.0f;
    // The pile counts as settled when no piece moves faster than this, units per second.
    static constexpr float kSettledSpeed = 0.6f;
    // Longest wait for a settled pile, seconds.
    static constexpr double kMaxWait = 2.0;

    std::string_view Name() const override { return kName; }
    float Aim(const GameManager& gm, const Animal& held) override { return ChooseAim(gm, held); }
    bool Release(const GameManager& gm, double waited) override;
    std::optional<float> Tilt(const GameManager& gm) override { return ChooseTilt(gm); }

    // The world x the held piece is aimed at.
    static float ChooseAim(const GameManager& gm, const Animal& held);
    // The bowl angle that counters the pile's lean.
    static float ChooseTilt(const GameManager& gm);
};

}  // namespace game::bot
