/*
 * Checks the camera functions that build view and projection matrices and convert points between
 * world, screen and viewport, or turn a pixel into a ray. Most checks go there and back or compare
 * with positions worked out by hand. Screen points have their origin at the bottom left with y
 * going up, and their z is the distance in front of the camera in world units. The functions get
 * all they need as arguments, so the tests share no state.
 */
#include "platform/render/CameraMath.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace {

using namespace lp::camera;

// Has the same 16:9 shape as the projections in cameras().
constexpr glm::vec2 kScreen{1280, 720};

void expect_near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

struct Cam {
    const char* name;
    glm::mat4 view, projection;
};

// An unrotated camera can hide errors in sign or multiplication order, so one is also moved and
// turned about two axes. The orthographic one looks straight down from y = 30, since a quarter
// turn about +X takes +Z to -Y.
std::vector<Cam> cameras() {
    glm::quat tilted = glm::angleAxis(glm::radians(30.f), glm::vec3(0, 1, 0)) *
                       glm::angleAxis(glm::radians(20.f), glm::vec3(1, 0, 0));
    return {
        {"perspective at origin", view({0, 0, 0}, glm::quat(1, 0, 0, 0)), perspective(60, 16.f / 9, 0.3f, 1000)},
        {"perspective turned", view({3, 2, -7}, tilted), perspective(45, 16.f / 9, 0.1f, 200)},
        {"orthographic map", view({0, 30, 0}, glm::angleAxis(glm::radians(90.f), glm::vec3(1, 0, 0))),
         orthographic(12, 16.f / 9, 0.3f, 100)},
    };
}

} // namespace

TEST(CameraMath, WorldToScreenToWorldAndRayRoundTrip) {
    const glm::vec3 points[] = {{0.5f, -0.25f, 10}, {4, 1, 3}, {-2, 0, 25}, {1, -30, 2}};
    for (const auto& cam : cameras()) {
        SCOPED_TRACE(cam.name);
        for (const auto& p : points) {
            glm::vec3 s = world_to_screen(cam.view, cam.projection, kScreen, p);
            // The limit is beyond the largest near distance used, 0.3. Rays start on the near
            // plane, so each point kept lies ahead of its ray's origin and along must be positive.
            if (s.z <= 0.5f) continue;  // behind or at the camera
            expect_near(screen_to_world(cam.view, cam.projection, kScreen, s), p, 2e-3f);
            // The ray through that pixel passes through the point.
            Ray r = screen_ray(cam.view, cam.projection, kScreen, {s.x, s.y});
            EXPECT_NEAR(glm::length(r.direction), 1, 1e-5f);
            glm::vec3 to_p = p - r.origin;
            float along = glm::dot(to_p, r.direction);
            EXPECT_GT(along, 0);
            // Projecting the point onto the ray and going that far along it must lead back to the
            // point, so the sideways error is checked too.
            expect_near(r.point(along), p, 2e-3f);
            // Viewport points are screen points over the screen size.
            glm::vec3 v = screen_to_viewport(kScreen, s);
            expect_near(viewport_to_screen(kScreen, v), s);
            Ray rv = viewport_ray(cam.view, cam.projection, {v.x, v.y});
            expect_near(rv.direction, r.direction, 1e-4f);
        }
    }
}

TEST(CameraMath, AxesFollowTheWorldConventions) {
    // Identity camera looks down +Z; +X is on the right, +Y up, the centre is the middle.
    glm::mat4 v = view({0, 0, 0}, glm::quat(1, 0, 0, 0));
    glm::mat4 p = perspective(60, kScreen.x / kScreen.y, 0.1f, 100);
    expect_near(world_to_screen(v, p, kScreen, {0, 0, 10}), {640, 360, 10});
    EXPECT_GT(world_to_screen(v, p, kScreen, {1, 0, 10}).x, 640);
    EXPECT_GT(world_to_screen(v, p, kScreen, {0, 1, 10}).y, 360);
    EXPECT_LT(world_to_screen(v, p, kScreen, {0, 0, -10}).z, 0);  // behind
    Ray centre = screen_ray(v, p, kScreen, {640, 360});
    expect_near(centre.direction, {0, 0, 1}, 1e-5f);
    EXPECT_NEAR(centre.origin.z, 0.1f, 1e-4f);  // starts on the near plane
}

// Size 5 with aspect 2 shows 10 units of height and 20 of width. On an 800 by 400 screen, y = 5 is
// therefore the top edge and x = 10 the right edge. Pixel (0, 0) maps to the lower left corner, at
// z = -10 + 0.1 = -9.9.
TEST(CameraMath, OrthographicSizeIsHalfTheHeightAndRaysAreParallel) {
    glm::mat4 v = view({0, 0, -10}, glm::quat(1, 0, 0, 0));
    glm::mat4 p = orthographic(5, 2, 0.1f, 100);
    glm::vec2 screen{800, 400};
    EXPECT_NEAR(world_to_screen(v, p, screen, {0, 5, 0}).y, 400, 1e-3f);
    EXPECT_NEAR(world_to_screen(v, p, screen, {10, 0, 0}).x, 800, 1e-3f);
    Ray a = screen_ray(v, p, screen, {0, 0}), b = screen_ray(v, p, screen, {800, 400});
    expect_near(a.direction, b.direction, 1e-5f);
    expect_near(a.origin, {-10, -5, -9.9f}, 1e-3f);
}

TEST(CameraMath, DegenerateInputsGiveNumbers) {
    glm::mat4 v = view({0, 0, 0}, glm::quat(1, 0, 0, 0));
    glm::mat4 p = perspective(0, 0, 0.1f, 100);  // clamped fov, fallback aspect
    // A point at the camera's own position has no depth to divide by, and the screen size here is
    // zero as well.
    glm::vec3 s = world_to_screen(v, p, {0, 0}, {0, 0, 0});
    EXPECT_FALSE(glm::any(glm::isnan(s)));
    EXPECT_FALSE(glm::any(glm::isnan(screen_to_viewport({0, 0}, {5, 5, 1}))));
    EXPECT_FALSE(glm::any(glm::isnan(screen_ray(v, p, {0, 0}, {1, 1}).direction)));
    // Pointer positions count y from the top, screen points from the bottom: 50 - 20 = 30.
    EXPECT_EQ(pointer_to_screen({10, 20}, {100, 50}), glm::vec2(10, 30));
}
