#pragma once
#include "engine/math/Mathf.h"

namespace engine {

// Four floats: the value of a vector shader property.
struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_ = 0, float w_ = 0) : x(x_), y(y_), z(z_), w(w_) {}
    bool operator==(const Vector4& o) const {
        return Mathf::Approximately(x, o.x) && Mathf::Approximately(y, o.y) && Mathf::Approximately(z, o.z) &&
               Mathf::Approximately(w, o.w);
    }
};

}  // namespace engine
