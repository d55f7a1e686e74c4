#pragma once
// Keyframed properties of an object and its children over time, with events. Built in
// code or read from JSON:
//   {"$type": "AnimationClip", "length": 1, "loop": false, "disableRendererAtEnd": true,
//    "curves": [{"path": "", "property": "scale", "keys": [[0, 1, 1], [0.5, 2, 2]]},
//               {"path": "Face", "property": "alpha", "keys": [[0, 1], [1, 0]]}],
//    "events": [{"time": 0.5, "function": "PlayEffectSound", "arg": "merge"}]}
// Properties: "position" (x y [z]), "scale" (x [y [z]]), "color" (r g b [a]), and the
// single values "position.x" ... "rotation", "color.a"/"alpha", "active", "rendererEnabled".
// A path names a descendant ("Body/Face"); empty is the animated object itself.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Value.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/AnimatedProperty.h"
#include "engine/render/AnimationCurve.h"
#include "engine/render/AnimationEvent.h"

namespace engine {

class AnimationClip {
public:
    struct Binding {
        std::string path;
        AnimatedProperty property;
        AnimationCurve curve;
    };

    std::string name;
    // Seconds; 0 takes the time of the last key or event.
    float length = 0;
    bool loop = false;
    // An effect clip: its object's sprite renderer is enabled when the clip starts and
    // disabled when it ends, which frees the effect's pool entry.
    bool disableRendererAtEnd = false;

    std::vector<Binding> bindings;
    // Kept in time order.
    std::vector<AnimationEvent> events;

    // The curve of a property of the object at `path` (added when missing).
    AnimationCurve& Curve(const std::string& path, AnimatedProperty property);
    void AddKey(const std::string& path, AnimatedProperty property, float time, float value);
    // Keys for several components at once.
    void AddPositionKey(const std::string& path, float time, Vector3 position);
    void AddScaleKey(const std::string& path, float time, Vector3 scale);
    void AddColorKey(const std::string& path, float time, Color color);
    void AddEvent(float time, std::string functionName, Value argument = {});

    float duration() const;

    // Throws FormatException with the reason when the JSON does not describe a clip.
    static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& j);
};

}  // namespace engine
