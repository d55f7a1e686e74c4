/*
 * Builds animation clips, key by key from code or from parsed JSON, and works out how long they
 * last. The key methods all end in AddKey, which finds or creates the binding of a path and
 * property, so a position, scale or colour is stored as separate single-number curves. FromJson
 * fills a clip through the same AddKey and AddEvent calls, so both routes give the same layout and
 * event order.
 */
#include "engine/render/AnimationClip.h"

#include <algorithm>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/Exceptions.h"
#include "engine/core/Json.h"

namespace engine {

// The reference points into the bindings vector. A later call that adds a binding may move the
// curves and leave it dangling, so use it at once, as AddKey does.
AnimationCurve& AnimationClip::Curve(const std::string& path, AnimatedProperty property) {
    for (auto& b : bindings)
        if (b.path == path && b.property == property) return b.curve;
    bindings.push_back({path, property, {}});
    return bindings.back().curve;
}

void AnimationClip::AddKey(const std::string& path, AnimatedProperty property, float time, float value) {
    Curve(path, property).AddKey(time, value);
}

void AnimationClip::AddPositionKey(const std::string& path, float time, Vector3 p) {
    AddKey(path, AnimatedProperty::PositionX, time, p.x);
    AddKey(path, AnimatedProperty::PositionY, time, p.y);
    AddKey(path, AnimatedProperty::PositionZ, time, p.z);
}

void AnimationClip::AddScaleKey(const std::string& path, float time, Vector3 s) {
    AddKey(path, AnimatedProperty::ScaleX, time, s.x);
    AddKey(path, AnimatedProperty::ScaleY, time, s.y);
    AddKey(path, AnimatedProperty::ScaleZ, time, s.z);
}

void AnimationClip::AddColorKey(const std::string& path, float time, Color c) {
    AddKey(path, AnimatedProperty::ColorR, time, c.r);
    AddKey(path, AnimatedProperty::ColorG, time, c.g);
    AddKey(path, AnimatedProperty::ColorB, time, c.b);
    AddKey(path, AnimatedProperty::ColorA, time, c.a);
}

void AnimationClip::AddEvent(float time, std::string functionName, Value argument) {
    AnimationEvent e{time, std::move(functionName), std::move(argument)};
    // Finds the first event later than the new one, so events at equal times keep the order they
    // were added in. With events at 0.2 and 0.5, another at 0.5 goes last. The search needs the
    // list to be sorted already.
    auto it = std::upper_bound(events.begin(), events.end(), time,
                               [](float t, const AnimationEvent& ev) { return t < ev.time; });
    events.insert(it, std::move(e));
}

float AnimationClip::duration() const {
    // A positive length wins even when keys or events lie beyond it. Otherwise the latest time
    // counts: curves ending at 0.5 and an event at 0.8 give 0.8, and an empty clip gives 0.
    if (length > 0) return length;
    float d = 0;
    for (auto& b : bindings) d = std::max(d, b.curve.duration());
    for (auto& e : events) d = std::max(d, e.time);
    return d;
}

namespace {
using nlohmann::json;

float Number(const json& v, const std::string& where) {
    // Lets on/off keys be written as true and false; 1 and 0 fall on either side of the 0.5
    // threshold of those properties.
    if (v.is_boolean()) return v.get<bool>() ? 1.0f : 0.0f;
    return JsonFloat(v, "Animation clip: " + where);
}

Value ToValue(const json& v) {
    if (v.is_boolean()) return Value(v.get<bool>());
    // Must come before the general number test, which also accepts integers and would turn them
    // into floats.
    if (v.is_number_integer())
        return Value(JsonInt(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                             "Animation clip: an event argument"));
    if (v.is_number()) return Value(JsonFloat(v, "Animation clip: an event argument"));
    if (v.is_string()) return Value(v.get<std::string>());
    // Null, lists and objects end up as an empty value instead of an error.
    return {};
}

void ReadCurve(AnimationClip& clip, const json& c) {
    if (!c.is_object()) throw FormatException("Animation clip: a curve is not an object");
    std::string path = c.value("path", std::string());
    std::string prop = c.value("property", std::string());
    // The conditional yields a temporary, which this reference keeps alive to the end of the
    // function. A curve without keys adds no binding.
    const json& keys = c.contains("keys") ? c.at("keys") : json::array();
    if (!keys.is_array()) throw FormatException("Animation clip: the keys of \"" + prop + "\" are not a list");
    using P = AnimatedProperty;
    std::vector<P> parts;
    if (prop == "position") parts = {P::PositionX, P::PositionY, P::PositionZ};
    else if (prop == "scale") parts = {P::ScaleX, P::ScaleY, P::ScaleZ};
    else if (prop == "color") parts = {P::ColorR, P::ColorG, P::ColorB, P::ColorA};
    else if (auto p = ParseAnimatedProperty(prop)) parts = {*p};
    else throw FormatException("Animation clip: unknown property \"" + prop + "\"");
    for (const json& k : keys) {
        if (!k.is_array() || k.size() < 2) throw FormatException("Animation clip: a key of \"" + prop + "\" is not [time, value...]");
        float t = Number(k[0], "a key time of \"" + prop + "\"");
        size_t given = k.size() - 1;
        // Stops at the shorter of the two lists: a colour key [0, 1, 0, 0] has three values, so
        // alpha gets no key, and surplus values are ignored.
        for (size_t i = 0; i < parts.size() && i < given; ++i)
            clip.AddKey(path, parts[i], t, Number(k[i + 1], "a key value of \"" + prop + "\""));
        // One scale value scales x and y alike.
        if (prop == "scale" && given == 1) clip.AddKey(path, P::ScaleY, t, Number(k[1], "a key value"));
    }
}
}  // namespace

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const json& j) {
    if (!j.is_object()) throw FormatException("Animation clip: not a JSON object");
    auto clip = std::make_shared<AnimationClip>();
    clip->name = j.value("name", std::string());
    if (j.contains("length")) clip->length = Number(j.at("length"), "\"length\"");
    clip->loop = j.value("loop", false);
    clip->disableRendererAtEnd = j.value("disableRendererAtEnd", false);
    if (j.contains("curves")) {
        if (!j.at("curves").is_array()) throw FormatException("Animation clip: \"curves\" is not a list");
        for (const json& c : j.at("curves")) ReadCurve(*clip, c);
    }
    if (j.contains("events")) {
        if (!j.at("events").is_array()) throw FormatException("Animation clip: \"events\" is not a list");
        for (const json& e : j.at("events")) {
            if (!e.is_object() || !e.contains("function") || !e.at("function").is_string())
                throw FormatException("Animation clip: an event needs a \"function\" name");
            float t = e.contains("time") ? Number(e.at("time"), "an event time") : 0.0f;
            // A missing argument and a null one both arrive as an empty value.
            clip->AddEvent(t, e.at("function").get<std::string>(), e.contains("arg") ? ToValue(e.at("arg")) : Value());
        }
    }
    return clip;
}

}  // namespace engine
