/*
 * Scalar, vector and quaternion helpers on top of glm, with angles passed in degrees and converted
 * to radians only around the trigonometric calls. Many of them first test for tiny lengths or
 * clamp a cosine, because a division by zero or an acos slightly out of range would spread NaN
 * into transforms. The rotation builders rest on normalized() returning an exact zero vector for
 * degenerate input, which they compare against.
 */
#include "platform/core/Math.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace lp::math {
namespace {
constexpr float kEpsilon = 1e-6f;
float wrap360(float a) {
    // fmod keeps the sign, so -30 stays -30 and becomes 330 below. A tiny negative value can round
    // up to exactly 360, which the last test brings back to 0.
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    if (a >= 360.0f) a -= 360.0f;
    return a;
}
} // namespace

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
float lerp_unclamped(float a, float b, float t) { return a + (b - a) * t; }
float move_towards(float current, float target, float max_delta) {
    // Returns the target itself, so repeated calls arrive exactly and never swing around it.
    if (std::fabs(target - current) <= max_delta) return target;
    return current + (target > current ? max_delta : -max_delta);
}
float delta_angle(float a, float b) {
    // From 350 to 10 the difference is -340, which becomes 20, the short way round.
    float d = std::fmod(b - a, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}
Vec3 lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * clamp01(t); }

Vec3 normalized(const Vec3& v) {
    float len = glm::length(v);
    // Written as a negated test so that a NaN length also gives zero.
    if (!(len > 1e-5f)) return Vec3(0);
    return v / len;
}
float length(const Vec3& v) { return glm::length(v); }
float distance(const Vec3& a, const Vec3& b) { return glm::length(a - b); }

float angle(const Vec3& from, const Vec3& to) {
    float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denom < 1e-15f) return 0;
    float c = std::clamp(glm::dot(from, to) / denom, -1.0f, 1.0f);
    return glm::degrees(std::acos(c));
}
float signed_angle(const Vec3& from, const Vec3& to, const Vec3& axis) {
    float a = angle(from, to);
    // The cross product's side relative to the axis gives the sign: right to up about forward is
    // +90.
    float s = glm::dot(axis, glm::cross(from, to));
    return s < 0 ? -a : a;
}
Vec3 project_on_plane(const Vec3& v, const Vec3& normal) {
    float n2 = glm::dot(normal, normal);
    if (n2 < kEpsilon) return v;
    // Dividing by the squared length means the normal need not be unit length.
    return v - normal * (glm::dot(v, normal) / n2);
}

Vec3 stand_off(const Vec3& from, const Vec3& target, float gap) {
    Vec3 toward = from - target;
    float d = glm::length(toward);
    if (d <= gap) return from;
    // toward points from the target back to the start. From x 0 to target x 10 with gap 2 it is
    // -10, scaled by 0.2, giving x 8.
    return target + toward * (gap / d);
}

Quat angle_axis(float degrees, const Vec3& axis) {
    Vec3 n = normalized(axis);
    if (n == Vec3(0)) return Quat(1, 0, 0, 0);
    return glm::angleAxis(glm::radians(degrees), n);
}

Quat euler(const Vec3& d) {
    // Applied Z first, then X, then Y: q = qy * qx * qz.
    return angle_axis(d.y, up) * angle_axis(d.x, right) * angle_axis(d.z, forward);
}

Vec3 to_euler(const Quat& qin) {
    Quat q = glm::normalize(qin);
    // Inverse of q = qy * qx * qz (rotation matrix R = Ry Rx Rz).
    glm::mat3 m = glm::mat3_cast(q);
    // m[col][row]; R(1,2) = -sin(x)
    float sx = -m[2][1];
    // Rounding can push the sine just past 1, where asin returns NaN.
    sx = std::clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // Near a pitch of 90 degrees either way, the matrix entries used here approach zero and no
    // longer separate yaw from roll.
    if (std::fabs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: put everything into yaw.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {wrap360(glm::degrees(x)), wrap360(glm::degrees(y)), wrap360(glm::degrees(z))};
}

Quat look_rotation(const Vec3& dir, const Vec3& up_hint, const Quat& fallback) {
    Vec3 f = normalized(dir);
    if (f == Vec3(0)) return fallback;
    Vec3 u = normalized(up_hint);
    if (u == Vec3(0)) u = up;
    Vec3 r = glm::cross(u, f);
    if (glm::length(r) < 1e-5f) {
        // Looking straight along the up hint: pick any perpendicular right.
        r = glm::cross(std::fabs(f.y) < 0.99f ? up : forward, f);
    }
    r = glm::normalize(r);
    // Up is rebuilt from the other two axes because the hint need not be perpendicular to the
    // direction.
    Vec3 nu = glm::cross(f, r);
    glm::mat3 m(r, nu, f);
    return glm::normalize(glm::quat_cast(m));
}

Quat from_to_rotation(const Vec3& from, const Vec3& to) {
    Vec3 a = normalized(from), b = normalized(to);
    if (a == Vec3(0) || b == Vec3(0)) return Quat(1, 0, 0, 0);
    float d = glm::dot(a, b);
    if (d > 0.999999f) return Quat(1, 0, 0, 0);
    if (d < -0.999999f) {
        // Opposite vectors have no usable cross product, so any perpendicular axis serves for the
        // half turn. Crossing with right fails when a lies along X, and up is used then.
        Vec3 axis = glm::cross(right, a);
        if (glm::length(axis) < 1e-5f) axis = glm::cross(up, a);
        return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
    }
    Vec3 c = glm::cross(a, b);
    // Normalising (1 + cos, cross product) gives the half-angle quaternion without trigonometry:
    // at 90 degrees, (1, axis) becomes (0.707, 0.707 * axis).
    return glm::normalize(Quat(1 + d, c.x, c.y, c.z));
}

Quat slerp(const Quat& a, const Quat& b, float t) { return glm::normalize(glm::slerp(a, b, clamp01(t))); }

Quat nlerp(const Quat& a, const Quat& b, float t) {
    t = clamp01(t);
    // q and -q are the same rotation; flipping one makes the blend take the shorter arc.
    Quat bb = glm::dot(a, b) < 0 ? -b : b;
    Quat r(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t, a.z + (bb.z - a.z) * t);
    float len = glm::length(r);
    if (len < 1e-6f) return a;
    return r / len;
}

float quat_angle(const Quat& a, const Quat& b) {
    // The absolute value treats q and -q alike, so the result lies between 0 and 180.
    float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return glm::degrees(2.0f * std::acos(d));
}

Quat rotate_towards(const Quat& from, const Quat& to, float max_degrees) {
    float ang = quat_angle(from, to);
    // Also keeps the division below away from zero.
    if (ang < 1e-4f) return to;
    // With 90 degrees to go and a limit of 30, t is one third.
    return slerp(from, to, std::min(1.0f, max_degrees / ang));
}

Mat4 trs(const Vec3& p, const Quat& r, const Vec3& s) {
    Mat4 m = glm::mat4_cast(r);
    // Scaling the rotation's columns applies scale first, then rotation, then translation.
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = Vec4(p, 1);
    return m;
}

} // namespace lp::math
