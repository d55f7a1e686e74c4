/*
 * Maps tween progress to eased progress with one closed formula per curve, keeping no state. Only
 * OutElastic clamps its input; the other curves extrapolate outside 0..1.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace engine {
namespace {
constexpr float kBackOvershoot = 1.70158f;
constexpr float kTwoPi = 6.28318530718f;
}  // namespace

float EaseEvaluate(Ease ease, float t) {
    switch (ease) {
        case Ease::Unset:
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return -t * (t - 2);
        // Both halves meet at 0.5: the second gives u = -1 there, so 1 - 1/2 = 0.5.
        case Ease::InOutQuad: {
            if (t < 0.5f) return 2 * t * t;
            float u = 2 * t - 2;
            return 1 - u * u / 2;
        }
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float u = t - 1;
            return u * u * u + 1;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4 * t * t * t;
            float u = 2 * t - 2;
            return u * u * u / 2 + 1;
        }
        // Dips below zero first: t = 0.5 gives about -0.088.
        case Ease::InBack:
            return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot);
        case Ease::OutBack: {
            float u = t - 1;
            return u * u * ((kBackOvershoot + 1) * u + kBackOvershoot) + 1;
        }
        // The larger overshoot applies to each half, which is scaled to half the height.
        case Ease::InOutBack: {
            constexpr float s = kBackOvershoot * 1.525f;
            if (t < 0.5f) {
                float u = 2 * t;
                return u * u * ((s + 1) * u - s) / 2;
            }
            float u = 2 * t - 2;
            return (u * u * ((s + 1) * u + s) + 2) / 2;
        }
        case Ease::OutElastic: {
            if (t <= 0) return 0;
            // The formula gives about 1.0005 at t = 1, so the exact end value is returned instead.
            if (t >= 1) return 1;
            constexpr float period = 0.3f;
            return std::pow(2.0f, -10 * t) * std::sin((t - period / 4) * kTwoPi / period) + 1;
        }
    }
    return t;
}

}  // namespace engine
