#pragma once
// Keyframes of one animated number, read with linear interpolation (held flat before the
// first key and after the last).
#include <initializer_list>
#include <vector>

namespace engine {

class AnimationCurve {
public:
    struct Key {
        float time;
        float value;
    };

    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Key> keys);

    // Adds a key, keeping the keys in time order (a key at an existing time replaces it).
    void AddKey(float time, float value);
    float Evaluate(float time) const;
    // The value of the last key at or before `time` (steps, for on/off properties).
    float EvaluateStep(float time) const;
    const std::vector<Key>& keys() const { return keys_; }
    bool empty() const { return keys_.empty(); }
    float duration() const { return keys_.empty() ? 0.0f : keys_.back().time; }

private:
    std::vector<Key> keys_;
};

}  // namespace engine
