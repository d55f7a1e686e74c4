#pragma once
// How the autoplay player plays a piece: where it aims, when it lets go and how it holds
// the bowl. The player itself only carries these choices out through the controls.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {
class Animal;
class GameManager;
}  // namespace game

namespace game::bot {

class Policy {
public:
    virtual ~Policy() = default;
    virtual std::string_view Name() const = 0;
    // The world x to carry the held piece to; asked once for each held piece.
    virtual float Aim(const GameManager& gm, const Animal& held) = 0;
    // Whether to drop now, the piece having hung at its aim for `waited` seconds.
    virtual bool Release(const GameManager& gm, double waited) = 0;
    // The bowl angle (degrees, anticlockwise) to steer to; none leaves the bowl alone.
    virtual std::optional<float> Tilt(const GameManager& gm) = 0;

    // The policies by name; `seed` feeds those that draw at random.
    static std::unique_ptr<Policy> Make(std::string_view name, uint32_t seed);
    static const std::vector<std::string>& Names();
};

}  // namespace game::bot
