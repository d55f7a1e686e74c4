#pragma once
// Easing curves: progress 0..1 in, eased progress out (0 at 0 and 1 at 1 for every curve;
// back and elastic curves overshoot in between).
namespace engine {

enum class Ease : unsigned char {
    Unset,  // the tween system's default ease
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack,
    OutElastic,
};

// Unset evaluates as Linear; the tween system resolves it to its default first.
float EaseEvaluate(Ease ease, float t);

}  // namespace engine
