/*
 * Checks the engine's axis and angle conventions, and that inputs without a defined direction
 * still give a usable result. Rotations are compared by what they do to a vector or by their dot
 * product, not by their stored numbers.
 */
#include "platform/core/Math.h"

#include <gtest/gtest.h>

namespace {

using namespace lp;

void expect_vec(const Vec3& a, const Vec3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(Math, EulerAppliesZThenXThenYAndRoundTrips) {
    // Yaw +90 turns forward to the right; pitch +90 looks down.
    expect_vec(math::euler(0, 90, 0) * math::forward, {1, 0, 0});
    expect_vec(math::euler(90, 0, 0) * math::forward, {0, -1, 0});
    // Z first, then X: roll 90 then pitch 90 sends right to down... check by composition.
    Quat q = math::euler(30, 40, 50);
    Quat manual = math::angle_axis(40, math::up) * math::angle_axis(30, math::right) * math::angle_axis(50, math::forward);
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped.
    EXPECT_NEAR(std::fabs(glm::dot(q, manual)), 1.0f, 1e-6);
    for (Vec3 e : {Vec3(10, 20, 30), Vec3(350, 180, 5), Vec3(0, 270, 0), Vec3(-16.574f, -180, 0)}) {
        Quat a = math::euler(e);
        // Several sets of angles describe one rotation, so the rebuilt rotation is compared, not
        // the angles.
        Quat b = math::euler(math::to_euler(a));
        EXPECT_NEAR(std::fabs(glm::dot(a, b)), 1.0f, 1e-5) << e.x << " " << e.y << " " << e.z;
    }
}

TEST(Math, DegenerateInputsGiveNoNaN) {
    EXPECT_EQ(math::normalized(Vec3(0)), Vec3(0));
    Quat keep = math::euler(0, 45, 0);
    // A zero direction returns the third argument unchanged.
    Quat r = math::look_rotation(Vec3(0), math::up, keep);
    EXPECT_EQ(r, keep);
    expect_vec(math::look_rotation({0, 1, 0}) * math::forward, {0, 1, 0});  // straight up still works
    EXPECT_FLOAT_EQ(math::signed_angle(math::forward, {1, 0, 0}, math::up), 90);
    EXPECT_FLOAT_EQ(math::signed_angle(math::forward, {-1, 0, 0}, math::up), -90);
    EXPECT_FLOAT_EQ(math::signed_angle(math::forward, Vec3(0), math::up), 0);
    // Opposite vectors have a zero cross product, which gives no axis to turn about.
    Quat ft = math::from_to_rotation(math::up, {0, -1, 0});
    expect_vec(ft * math::up, {0, -1, 0});
    // The short way across 360: +20, not -340.
    EXPECT_FLOAT_EQ(math::delta_angle(350, 10), 20);
}

} // namespace
