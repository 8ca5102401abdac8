#pragma once
// Maths shared by the engine and the game. World: Y up, +Z forward, +X right.
// Angles are degrees; Euler angles apply Z, then X, then Y (roll, pitch, yaw).
// Degenerate inputs never give NaN: a zero vector normalises to zero and a look
// rotation along a zero vector keeps the current rotation.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace lp {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
    static Color rgba(float r, float g, float b, float a = 1) { return {r, g, b, a}; }
    Vec4 vec() const { return {r, g, b, a}; }
};

namespace math {

inline constexpr Vec3 up{0, 1, 0};
inline constexpr Vec3 forward{0, 0, 1};
inline constexpr Vec3 right{1, 0, 0};

float clamp01(float v);
float lerp(float a, float b, float t);          // t clamped to [0, 1]
float lerp_unclamped(float a, float b, float t);
float move_towards(float current, float target, float max_delta);
float delta_angle(float a, float b);            // shortest signed difference in degrees
Vec3 lerp(const Vec3& a, const Vec3& b, float t);

Vec3 normalized(const Vec3& v);                 // zero stays zero
float length(const Vec3& v);
float distance(const Vec3& a, const Vec3& b);
float angle(const Vec3& from, const Vec3& to);  // unsigned, degrees
float signed_angle(const Vec3& from, const Vec3& to, const Vec3& axis);
Vec3 project_on_plane(const Vec3& v, const Vec3& normal);
// The point `gap` short of `target` on the way from `from` (a leap or slide that stops
// in front of someone); `from` itself when it is already that close.
Vec3 stand_off(const Vec3& from, const Vec3& target, float gap);

Quat euler(const Vec3& degrees);                // Z, then X, then Y
inline Quat euler(float x, float y, float z) { return euler(Vec3{x, y, z}); }
Vec3 to_euler(const Quat& q);                   // each angle in [0, 360)
Quat angle_axis(float degrees, const Vec3& axis);
// Rotation whose forward is `dir` and whose up is as close to `up_hint` as possible;
// `fallback` when dir is (nearly) zero.
Quat look_rotation(const Vec3& dir, const Vec3& up_hint = up, const Quat& fallback = Quat(1, 0, 0, 0));
Quat from_to_rotation(const Vec3& from, const Vec3& to);
Quat slerp(const Quat& a, const Quat& b, float t);   // t clamped
Quat nlerp(const Quat& a, const Quat& b, float t);   // linear, normalised, shortest way
Quat rotate_towards(const Quat& from, const Quat& to, float max_degrees);
float quat_angle(const Quat& a, const Quat& b);

Mat4 trs(const Vec3& position, const Quat& rotation, const Vec3& scale);

} // namespace math
} // namespace lp
