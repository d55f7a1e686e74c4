#pragma once
#include <optional>
#include <string_view>

namespace engine {

// What a curve of an animation clip drives on its target object.
enum class AnimatedProperty {
    PositionX, PositionY, PositionZ,  // local position
    RotationZ,                        // local rotation about z, degrees
    ScaleX, ScaleY, ScaleZ,           // local scale
    ColorR, ColorG, ColorB, ColorA,   // colour of the sprite renderer (or another colour target)
    Active,                           // the object shown (>= 0.5) or hidden
    RendererEnabled,                  // the sprite renderer enabled (>= 0.5)
};

// The names used in data files ("position.x", "rotation", "color.a", "active", ...).
std::optional<AnimatedProperty> ParseAnimatedProperty(std::string_view name);
const char* ToString(AnimatedProperty p);
// On/off properties step from key to key instead of blending.
inline bool IsStepProperty(AnimatedProperty p) {
    return p == AnimatedProperty::Active || p == AnimatedProperty::RendererEnabled;
}

}  // namespace engine
