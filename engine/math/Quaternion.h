#pragma once
#include <cmath>

#include "engine/math/Vector3.h"

namespace engine {

// Rotation as a unit quaternion. The game turns things about z; helpers read and
// write that angle in degrees.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }

    static Quaternion AngleAxis(float degrees, Vector3 axis) {
        Vector3 n = axis.normalized();
        float half = degrees * Mathf::Deg2Rad * 0.5f;
        float s = std::sin(half);
        return {n.x * s, n.y * s, n.z * s, std::cos(half)};
    }
    static Quaternion EulerZ(float degrees) { return AngleAxis(degrees, {0, 0, 1}); }
    // Euler angles in degrees, applied z first, then x, then y.
    static Quaternion Euler(float xDeg, float yDeg, float zDeg) {
        return AngleAxis(yDeg, {0, 1, 0}) * AngleAxis(xDeg, {1, 0, 0}) * AngleAxis(zDeg, {0, 0, 1});
    }

    // The rotation about z in degrees, in [0, 360) like an engine's Euler read-back.
    float EulerZDegrees() const {
        float siny = 2.0f * (w * z + x * y);
        float cosy = 1.0f - 2.0f * (y * y + z * z);
        float deg = std::atan2(siny, cosy) * Mathf::Rad2Deg;
        if (deg < 0) deg += 360.0f;
        if (deg >= 360.0f) deg -= 360.0f;
        return deg;
    }

    Quaternion operator*(const Quaternion& q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y + y * q.w + z * q.x - x * q.z,
                w * q.z + z * q.w + x * q.y - y * q.x, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    Vector3 operator*(Vector3 v) const {
        // v' = v + 2w(u x v) + 2(u x (u x v))
        Vector3 u{x, y, z};
        Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * w + Vector3::Cross(u, t);
    }
    Quaternion Inverse() const {
        float n = x * x + y * y + z * z + w * w;
        if (n <= 0) return identity();
        return {-x / n, -y / n, -z / n, w / n};
    }
    Quaternion normalized() const {
        float n = std::sqrt(x * x + y * y + z * z + w * w);
        if (n < Mathf::kNormalizeEpsilon) return identity();
        return {x / n, y / n, z / n, w / n};
    }
    static float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static float Angle(const Quaternion& a, const Quaternion& b) {
        float d = std::fmin(std::fabs(Dot(a, b)), 1.0f);
        return d > 1.0f - 0.000001f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
    }
    // Same rotation (q and -q included) within the engine's tolerance.
    bool operator==(const Quaternion& o) const { return Dot(*this, o) > 1.0f - 0.000001f || Dot(*this, o) < -1.0f + 0.000001f; }
    bool operator!=(const Quaternion& o) const { return !(*this == o); }
};

}  // namespace engine
