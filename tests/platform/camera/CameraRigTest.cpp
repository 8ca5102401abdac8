/*
 * Drives a small scene frame by frame and checks where the director puts the Main entity. A test
 * changes the target or a camera, calls engine.frame, and only then reads main, since the director
 * moves it during the frame. The cases cover the orbit geometry, the moment of the update and the
 * choice between two cameras.
 */
#include "platform/camera/CameraDirector.h"
#include "platform/camera/FirstPersonCamera.h"
#include "platform/camera/OrbitCamera.h"
#include "platform/core/Fixture.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void expect_near(const lp::Vec3& a, const lp::Vec3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

class Rig : public ::testing::Test {
protected:
    // With the target at (10, 0, 5), height 1.5 puts the pivot at (10, 1.5, 5), and distance 4
    // puts the resting view at z = 5 - 4 = 1. The expected positions in the tests build on these
    // numbers.
    void SetUp() override {
        lp::log::set_console(false);
        target = engine.scene().create_entity("Player");
        target->set_position({10, 0, 5});
        orbit = engine.scene().create_entity("OrbitCam")->add<lp::OrbitCamera>();
        orbit->target = target;
        orbit->distance = 4;
        orbit->height = 1.5f;
        main = engine.scene().create_entity("Main");
        director = main->add<lp::CameraDirector>();
    }
    lp::Engine engine;
    lp::Entity* target = nullptr;
    lp::Entity* main = nullptr;
    lp::OrbitCamera* orbit = nullptr;
    lp::CameraDirector* director = nullptr;
};

TEST_F(Rig, OrbitPlacementFollowsTheAxisValues) {
    // A vertical axis of 1 means 60 degrees. The camera then rises 4 * sin 60 = 3.46 above the
    // pivot and stands 4 * cos 60 = 2 behind it.
    const float s60 = std::sqrt(3.0f) / 2;
    struct Case {
        float h, v;
        lp::Vec3 position;
    } cases[] = {
        {0, 0, {10, 1.5f, 1}},                   // behind, level
        {90, 0, {6, 1.5f, 5}},                   // yaw 90: looking along +X
        {180, 0, {10, 1.5f, 9}},
        {0, 1, {10, 1.5f + 4 * s60, 5 - 2}},     // from 60 degrees above
        {0, 3, {10, 1.5f + 4 * s60, 5 - 2}},     // clamped to 1
        {0, -0.5f, {10, 1.5f - 2, 5 - 4 * s60}}, // 30 degrees below
    };
    const lp::Vec3 pivot{10, 1.5f, 5};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "h " << c.h << " v " << c.v);
        orbit->set_axes(c.h, c.v);
        engine.frame(1.0f / 60);
        expect_near(main->position(), c.position);
        // The view must point from the camera to the pivot at head height, not to the target's
        // origin.
        expect_near(main->forward(), lp::math::normalized(pivot - c.position));
    }
    // A look offset turns the view, not the place.
    orbit->set_axes(0, 0);
    orbit->look_offset = {0, 0, 4};
    engine.frame(1.0f / 60);
    expect_near(main->position(), {10, 1.5f, 1});
    expect_near(main->forward(), {0, 0, 1});
}

TEST_F(Rig, DirectorTimingAfterTheFrameOrAtPhysicsSteps) {
    engine.frame(1.0f / 60);
    expect_near(main->position(), {10, 1.5f, 1});

    director->set_update_physics(true);
    // 1/60 s frames against 0.02 s steps: 5 of every 6 frames run a step. The frame
    // above was the first of them, with no step.
    int followed = 0;
    for (int i = 1; i <= 6; ++i) {
        target->set_position({10, 0, 5.0f + static_cast<float>(i)});
        // Counts the physics steps due after a number of frames. Two frames give 1.67, so 1 step;
        // six give exactly 5, which the 1e-6 keeps from rounding down to 4; seven give 5.83, so
        // the frame for i = 6 adds none.
        auto steps_by = [](int frames) { return std::floor(frames / 60.0 / 0.02 + 1e-6); };
        const bool step_due = steps_by(i + 1) > steps_by(i);
        engine.frame(1.0f / 60);
        // The view follows at 4 behind the target, so z = 5 + i must give 1 + i. Without a step it
        // keeps the previous frame's z.
        const bool moved = std::abs(main->position().z - (1.0f + static_cast<float>(i))) < 1e-4f;
        EXPECT_EQ(moved, step_due) << "frame " << i;
        followed += moved;
    }
    EXPECT_EQ(followed, 5);

    // No physics step at time scale 0: a step-driven view stands still; an
    // after-frame one still follows.
    engine.set_time_scale(0);
    target->set_position({0, 0, 0});
    const float z = main->position().z;
    engine.frame(1.0f / 60);
    EXPECT_EQ(main->position().z, z);
    director->set_update_physics(false);
    engine.frame(1.0f / 60);
    expect_near(main->position(), {0, 1.5f, -4});
}

TEST_F(Rig, TheLiveCameraIsTheActiveOneWithTheHighestPriority) {
    auto* fp_entity = engine.scene().create_entity("Eye");
    auto* fp = fp_entity->add<lp::FirstPersonCamera>();
    fp->target = target;
    fp->set_pitch(20);
    // The choice is already up to date here, before a frame has run; the position follows with the
    // next frame.
    EXPECT_EQ(director->live_camera(), fp) << "equal priority: the one enabled last";
    engine.frame(1.0f / 60);
    expect_near(main->position(), {10, 1.6f, 5});
    EXPECT_NEAR(fp->pitch(), 20, 1e-3f);
    expect_near(main->forward(), lp::math::euler(20, 0, 0) * lp::math::forward);

    orbit->set_priority(5);
    engine.frame(1.0f / 60);
    expect_near(main->position(), {10, 1.5f, 1});
    // The orbit camera still has the higher priority, but an inactive entity's camera does not
    // compete, so the view falls back to the first-person one.
    orbit->entity().set_active(false);  // switching by deactivating
    engine.frame(1.0f / 60);
    expect_near(main->position(), {10, 1.6f, 5});
}

} // namespace
