/*
 * Maps animated properties to their data-file names and back through one table, kNames, searched
 * in both directions. A property added to the enum needs a row there, or parsing its name fails
 * and ToString gives "?".
 */
#include "engine/render/AnimatedProperty.h"

#include <array>
#include <utility>

namespace engine {

namespace {
constexpr std::array<std::pair<std::string_view, AnimatedProperty>, 13> kNames{{
    {"position.x", AnimatedProperty::PositionX},
    {"position.y", AnimatedProperty::PositionY},
    {"position.z", AnimatedProperty::PositionZ},
    {"rotation", AnimatedProperty::RotationZ},
    {"scale.x", AnimatedProperty::ScaleX},
    {"scale.y", AnimatedProperty::ScaleY},
    {"scale.z", AnimatedProperty::ScaleZ},
    {"color.r", AnimatedProperty::ColorR},
    {"color.g", AnimatedProperty::ColorG},
    {"color.b", AnimatedProperty::ColorB},
    {"color.a", AnimatedProperty::ColorA},
    {"active", AnimatedProperty::Active},
    {"rendererEnabled", AnimatedProperty::RendererEnabled},
}};
}  // namespace

std::optional<AnimatedProperty> ParseAnimatedProperty(std::string_view name) {
    // Extra spellings kept out of the table, so ToString answers "rotation" and "color.a" for
    // them.
    if (name == "rotation.z") return AnimatedProperty::RotationZ;
    if (name == "alpha") return AnimatedProperty::ColorA;
    for (auto& [n, p] : kNames)
        if (n == name) return p;
    return std::nullopt;
}

const char* ToString(AnimatedProperty p) {
    // The names come from literals, so data() is null-terminated.
    for (auto& [n, q] : kNames)
        if (q == p) return n.data();
    return "?";
}

}  // namespace engine
