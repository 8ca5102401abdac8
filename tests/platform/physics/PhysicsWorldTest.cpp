/*
 * Builds small physics worlds by hand and checks the numbers that come out after a known count of
 * fixed steps. The helpers at the top turn a few arguments into collider and body descriptions,
 * which the tests add to a fresh PhysicsWorld, change through setters, forces or impulses, and
 * advance with step. Results are then read back as velocities, poses, contact events and ray hits.
 * Because events() is read for one step at a time, tests that need a whole history copy it out
 * before stepping again. No world is shared between tests.
 */
#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace lp;

namespace {

// The expected speeds below are worked out from this same step, so they follow
// PhysicsWorld::fixed_step if it changes.
constexpr float dt = PhysicsWorld::fixed_step;

// Takes half extents, so glm::vec3(0.5f) gives a cube with sides of 1. The owner number comes back
// in events, ray hits and log messages, which is how the tests tell colliders apart.
ColliderDesc box(glm::vec3 pos, glm::vec3 half, std::uint64_t owner, bool trigger = false, int layer = 0) {
    ColliderDesc d;
    d.kind = ColliderKind::box;
    d.half_extents = half;
    d.position = pos;
    d.owner = owner;
    d.trigger = trigger;
    d.layer = layer;
    return d;
}

ColliderDesc sphere(glm::vec3 pos, float r, std::uint64_t owner) {
    ColliderDesc d;
    d.kind = ColliderKind::sphere;
    d.radius = r;
    d.position = pos;
    d.owner = owner;
    return d;
}

// Without gravity or angular drag, a speed set by a test should change only through what that test
// does. Linear drag stays at its BodyDesc default, so the exact velocity checks also depend on
// that default not slowing the body.
BodyDesc floating(float mass) {
    BodyDesc b;
    b.mass = mass;
    b.gravity = false;
    b.angular_drag = 0;
    return b;
}

struct Counts {
    int enter = 0, stay = 0, exit = 0, other = 0;
};

// The three kinds are passed in so that one counter serves trigger and collision events. Whatever
// matches none of them lands in other, which lets a trigger test prove that no collision event
// slipped in.
Counts count(const std::vector<ContactEvent>& events, ContactKind enter, ContactKind stay, ContactKind exit) {
    Counts c;
    for (const auto& e : events) {
        if (e.kind == enter) ++c.enter;
        else if (e.kind == stay) ++c.stay;
        else if (e.kind == exit) ++c.exit;
        else ++c.other;
    }
    return c;
}

} // namespace

// An impulse acts at once: the velocity is right before any step, and the step must not add it a
// second time. An impulse of 4 gives speed 8 at mass 0.5 and speed 0.5 at mass 8.
TEST(PhysicsForces, ImpulseChangesVelocityByImpulseOverMass) {
    for (float mass : {0.5f, 2.0f, 8.0f}) {
        PhysicsWorld w;
        auto id = w.add_body(sphere({0, 5, 0}, 0.5f, 1), floating(mass));
        w.add_impulse(id, {4, 0, -2});
        EXPECT_NEAR(w.velocity(id).x, 4 / mass, 1e-5f) << mass;
        w.step(dt);
        EXPECT_NEAR(w.velocity(id).x, 4 / mass, 1e-5f) << mass;
        EXPECT_NEAR(w.velocity(id).z, -2 / mass, 1e-5f) << mass;
    }
}

// Unlike an impulse, a force is stored until the next step and then adds force * dt / mass. For
// mass 2 and force 10 that is 5 * dt.
TEST(PhysicsForces, ContinuousForceAppliesOnceAtTheNextStep) {
    PhysicsWorld w;
    auto id = w.add_body(sphere({0, 5, 0}, 0.5f, 1), floating(2.0f));
    w.add_force(id, {10, 0, 0});
    w.add_force(id, {0, 0, 5}); // forces added before one step add up
    EXPECT_EQ(w.velocity(id), glm::vec3(0.0f)) << "nothing moves before the step";
    w.step(dt);
    EXPECT_NEAR(w.velocity(id).x, 10 * dt / 2, 1e-6f);
    EXPECT_NEAR(w.velocity(id).z, 5 * dt / 2, 1e-6f);
    // If the stored force were not cleared by the first step, these two would bring the speed to
    // three times the expected value.
    w.step(dt);
    w.step(dt);
    EXPECT_NEAR(w.velocity(id).x, 10 * dt / 2, 1e-6f) << "the force is not applied again";
}

// Three spheres of radius 0.5 stand 5 apart, so they never touch and one world can test gravity,
// drag and frozen axes side by side.
TEST(PhysicsForces, GravityDragAndFreeze) {
    PhysicsWorld w;
    BodyDesc falling;
    auto a = w.add_body(sphere({0, 5, 0}, 0.5f, 1), falling);
    BodyDesc dragged = floating(1.0f);
    dragged.linear_drag = 10.0f;
    auto b = w.add_body(sphere({5, 5, 0}, 0.5f, 2), dragged);
    w.set_velocity(b, {1, 0, 0});
    BodyDesc pinned;
    // Gravity stays on for this body and it is given an upward speed of 3, so the frozen axis has
    // to cancel both while the z speed of 1 survives.
    pinned.freeze_axes = freeze::position_y | freeze::rotation;
    auto c = w.add_body(sphere({-5, 5, 0}, 0.5f, 3), pinned);
    w.set_velocity(c, {0, 3, 1});

    w.step(dt);
    EXPECT_NEAR(w.velocity(a).y, -9.81f * dt, 1e-5f);
    // Drag divides the speed by 1 + drag * dt instead of multiplying it by 1 - drag * dt. The
    // division cannot turn the velocity around, however large the drag is.
    EXPECT_NEAR(w.velocity(b).x, 1.0f / (1.0f + 10.0f * dt), 1e-4f);
    EXPECT_EQ(w.velocity(c).y, 0.0f);
    EXPECT_NEAR(w.velocity(c).z, 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(w.pose(c).position.y, 5.0f);

    w.set_gravity_enabled(a, false);
    // The speed gained in the first step is cleared, so anything found after the next one could
    // only come from gravity still acting.
    w.set_velocity(a, {0, 0, 0});
    w.step(dt);
    EXPECT_EQ(w.velocity(a), glm::vec3(0.0f));
}

// The new limit is set after the body was added, so the world's default must also reach existing
// bodies. The spin is set again because the first step has already cut it down.
TEST(PhysicsForces, AngularSpeedIsCappedUnlessRaised) {
    PhysicsWorld w;
    auto id = w.add_body(sphere({0, 5, 0}, 0.5f, 1), floating(1.0f));
    w.set_angular_velocity(id, {0, 50, 0});
    w.step(dt);
    EXPECT_NEAR(glm::length(w.angular_velocity(id)), PhysicsWorld::standard_max_angular_speed, 1e-3f);
    w.set_default_max_angular_speed(100.0f);
    w.set_angular_velocity(id, {0, 50, 0});
    w.step(dt);
    EXPECT_NEAR(w.angular_velocity(id).y, 50.0f, 1e-3f);
}

// Bad input is repaired or dropped with a log message, never passed on to the simulation. Sizes
// and mass are replaced by usable values and the object still exists; non-finite forces,
// velocities and poses leave the old state as it was. The log is cleared first so that messages
// from earlier tests cannot satisfy these checks.
TEST(PhysicsBadInput, ClampsSizesAndMassAndRefusesNonFiniteNumbers) {
    log::set_console(false);
    log::clear();
    PhysicsWorld w;
    auto flat = w.add_collider(box({0, 0, 0}, {1, 0, -2}, 7));
    EXPECT_TRUE(log::contains("entity 7 has a bad box size"));
    EXPECT_TRUE(w.alive(flat));

    auto id = w.add_body(sphere({0, 5, 0}, 0.5f, 8), floating(0.0f));
    EXPECT_TRUE(log::contains("body of entity 8 has mass 0; using 1"));
    EXPECT_EQ(w.mass(id), 1.0f);

    const float nan = std::nanf(""), inf = INFINITY;
    // One bad component is enough to reject the whole call. Each value that got through would show
    // up in the velocity or pose compared after the step.
    w.add_force(id, {nan, 0, 0});
    w.add_impulse(id, {0, inf, 0});
    w.set_velocity(id, {0, 0, nan});
    w.set_pose(id, {{inf, 0, 0}, {1, 0, 0, 0}});
    w.set_pose(id, {{0, 5, 0}, {0, 0, 0, 0}}); // a zero rotation keeps the old one
    w.step(dt);
    EXPECT_EQ(w.velocity(id), glm::vec3(0.0f));
    EXPECT_EQ(w.pose(id).position, glm::vec3(0, 5, 0));
    EXPECT_EQ(w.pose(id).rotation, glm::quat(1, 0, 0, 0));
    EXPECT_TRUE(log::contains("non-finite force for entity 8 ignored"));
    EXPECT_FALSE(w.raycast({0, nan, 0}, {0, -1, 0}, 10).has_value());
}

// A static trigger teleported across another collider in 0.25 steps. The pair
// overlaps while |x| < 1: steps 4..11, so enter, seven stays, exit.
class TriggerSweep : public ::testing::TestWithParam<int> {};

// The centre is at -1.875 + 0.25 * k, so step 3 gives -1.125 (apart), step 4 -0.875 (overlapping),
// step 11 0.875 and step 12 1.125 (apart again). The odd start keeps the boxes from ever being
// exactly edge to edge, where rounding would decide the result.
TEST_P(TriggerSweep, EnterStayExitCounts) {
    PhysicsWorld w;
    ColliderId other;
    switch (GetParam()) {
    case 0: other = w.add_collider(box({0, 0, 0}, glm::vec3(0.5f), 2)); break;       // static solid
    case 1: other = w.add_collider(box({0, 0, 0}, glm::vec3(0.5f), 2, true)); break; // static trigger
    case 2: other = w.add_body(box({0, 0, 0}, glm::vec3(0.5f), 2), floating(1)); break;
    }
    // Added after the other collider in all three cases, which fixes its place as b in each event.
    auto trigger = w.add_collider(box({-1.875f, 0, 0}, glm::vec3(0.5f), 1, true));
    std::vector<ContactEvent> all;
    for (int k = 0; k < 16; ++k) {
        w.set_pose(trigger, {{-1.875f + 0.25f * k, 0, 0}, {1, 0, 0, 0}});
        w.step(dt);
        for (const auto& e : w.events()) {
            all.push_back(e);
            EXPECT_EQ(e.b, trigger) << "created later, so it is b";
            EXPECT_EQ(e.a, other);
            EXPECT_EQ(e.owner_a, 2u);
            EXPECT_EQ(e.owner_b, 1u);
        }
        if (k == 4 || k == 12) {
            ASSERT_EQ(w.events().size(), 1u) << k;
            EXPECT_EQ(w.events()[0].kind, k == 4 ? ContactKind::trigger_enter : ContactKind::trigger_exit);
        }
    }
    // The zero for other matters most in the solid cases: a trigger overlapping a solid must not
    // report a collision as well.
    auto c = count(all, ContactKind::trigger_enter, ContactKind::trigger_stay, ContactKind::trigger_exit);
    EXPECT_EQ(c.enter, 1);
    EXPECT_EQ(c.stay, 7);
    EXPECT_EQ(c.exit, 1);
    EXPECT_EQ(c.other, 0);
}

INSTANTIATE_TEST_SUITE_P(Physics, TriggerSweep, ::testing::Values(0, 1, 2));

TEST(PhysicsContacts, ExitOnDisableAndOnRemoveComesFirstInTheNextStep) {
    PhysicsWorld w;
    auto zone = w.add_collider(box({0, 0, 0}, glm::vec3(2), 1, true));
    auto a = w.add_body(sphere({0, 0, 0}, 0.5f, 2), floating(1));
    auto b = w.add_body(sphere({1, 0, 0}, 0.5f, 3), floating(1));
    // The centres are 1 apart and the radii add up to 1, so without this the pair could add
    // collision events and upset the counts below.
    w.ignore_pair(a, b); // the two spheres touch; only the zone matters here
    w.step(dt);
    ASSERT_EQ(w.events().size(), 2u);
    EXPECT_EQ(w.events()[0].kind, ContactKind::trigger_enter);

    // Disabling ends both contacts, and the two exits are delivered by the next step. The step
    // after that must be silent, so an exit is sent once.
    w.set_enabled(zone, false);
    w.step(dt);
    ASSERT_EQ(w.events().size(), 2u);
    for (const auto& e : w.events()) EXPECT_EQ(e.kind, ContactKind::trigger_exit);
    w.step(dt);
    EXPECT_TRUE(w.events().empty()) << "a disabled zone touches nothing";
    // Triggers are included in this ray, and the zone's top at y = 2 would be met before the
    // spheres. An enabled zone would therefore be the answer.
    EXPECT_FALSE(w.raycast({0, 5, 0}, {0, -1, 0}, 10, all_layers_mask, true)->owner == 1);

    // Enabling starts the contacts afresh, so they report enter rather than stay.
    w.set_enabled(zone, true);
    w.step(dt);
    ASSERT_EQ(w.events().size(), 2u);
    EXPECT_EQ(w.events()[0].kind, ContactKind::trigger_enter);

    w.remove(a);
    EXPECT_FALSE(w.alive(a));
    w.step(dt);
    ASSERT_EQ(w.events().size(), 2u);
    // The exit still carries the removed body's id and owner 2, although alive(a) is already
    // false. It comes before the stay of the remaining sphere.
    EXPECT_EQ(w.events()[0], (ContactEvent{ContactKind::trigger_exit, zone, a, 1, 2}));
    EXPECT_EQ(w.events()[1].kind, ContactKind::trigger_stay);
    EXPECT_EQ(w.events()[1].b, b);
}

// The crate's underside starts at 0.5 above the ground's top at y = 0, so it rests with its centre
// at 0.5. One enter and no exit means the landing must not break contact even for a step, and by
// the end the body has to be asleep.
TEST(PhysicsContacts, FallingBoxEntersThenStaysOnTheGround) {
    PhysicsWorld w;
    auto ground = w.add_collider(box({0, -0.5f, 0}, {10, 0.5f, 10}, 1));
    auto crate = w.add_body(box({0, 1, 0}, glm::vec3(0.5f), 2), BodyDesc{});
    std::vector<ContactEvent> all;
    for (int i = 0; i < 150; ++i) {
        w.step(dt);
        all.insert(all.end(), w.events().begin(), w.events().end());
    }
    auto c = count(all, ContactKind::collision_enter, ContactKind::collision_stay, ContactKind::collision_exit);
    EXPECT_EQ(c.enter, 1);
    EXPECT_EQ(c.exit, 0);
    EXPECT_GT(c.stay, 100);
    EXPECT_EQ(all.back().a, ground);
    EXPECT_NEAR(w.pose(crate).position.y, 0.5f, 0.02f);
    EXPECT_TRUE(w.sleeping(crate));
}

TEST(PhysicsQueries, RayIgnoresTheColliderItStartsIn) {
    PhysicsWorld w;
    auto floor = w.add_collider(box({0, -3, 0}, {5, 1, 5}, 1));
    // The ray starts at this box's centre. The floor's top is at y = -2, which gives the distance
    // of 2, and raycast_all has to leave the surrounding box out too.
    auto body = w.add_body(box({0, 0, 0}, glm::vec3(1), 2), floating(1));

    auto hit = w.raycast({0, 0, 0}, {0, -1, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, floor);
    EXPECT_EQ(hit->owner, 1u);
    EXPECT_NEAR(hit->distance, 2.0f, 1e-4f);
    EXPECT_NEAR(hit->point.y, -2.0f, 1e-4f);
    EXPECT_NEAR(hit->normal.y, 1.0f, 1e-4f);
    EXPECT_EQ(w.raycast_all({0, 0, 0}, {0, -1, 0}, 10).size(), 1u);

    // From above, both are hit, nearest first.
    auto all = w.raycast_all({0, 5, 0}, {0, -1, 0}, 20);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider, body);
    EXPECT_NEAR(all[0].distance, 4.0f, 1e-4f);
    EXPECT_EQ(all[1].collider, floor);

    // A landing check from just above the floor finds it.
    auto landing = w.raycast({3, -1.99f, 0}, {0, -1, 0}, 0.2f);
    ASSERT_TRUE(landing);
    EXPECT_EQ(landing->collider, floor);
    EXPECT_NEAR(landing->distance, 0.01f, 1e-4f);

    EXPECT_FALSE(w.raycast({0, 0, 0}, {0, -1, 0}, 1.5f)) << "too short to reach the floor";
    EXPECT_FALSE(w.raycast({0, 0, 0}, {0, 0, 0}, 10)) << "no direction, no hit";
}

// The floor is on layer 2 with its top at y = 0, and the trigger above it is on layer 0. Mask bits
// are layer numbers, so 1u << 2 selects the floor alone.
TEST(PhysicsQueries, LayerMasksTriggersAndSweeps) {
    PhysicsWorld w;
    auto floor = w.add_collider(box({0, -1, 0}, {5, 1, 5}, 1, false, 2));
    auto zone = w.add_collider(box({0, 2, 0}, glm::vec3(0.5f), 2, true, 0));

    EXPECT_EQ(w.raycast({0, 5, 0}, {0, -1, 0}, 10)->collider, floor) << "triggers are skipped";
    EXPECT_EQ(w.raycast({0, 5, 0}, {0, -1, 0}, 10, all_layers_mask, true)->collider, zone);
    EXPECT_FALSE(w.raycast({0, 5, 0}, {0, -1, 0}, 10, ~(1u << 2)));
    EXPECT_EQ(w.raycast({0, 5, 0}, {0, -1, 0}, 10, 1u << 2)->collider, floor);

    // The distance is how far the sphere's centre travels: from y = 5 to 0.5, one radius above the
    // floor, is 4.5. At x = 3 the sweep passes clear of the trigger.
    auto swept = w.sphere_cast({3, 5, 0}, 0.5f, {0, -1, 0}, 10, 1u << 2);
    ASSERT_TRUE(swept);
    EXPECT_EQ(swept->collider, floor);
    EXPECT_NEAR(swept->distance, 4.5f, 0.02f);
    EXPECT_NEAR(swept->normal.y, 1.0f, 1e-3f);

    // The sphere covers y from 0.9 to 1.9, which reaches the trigger's underside at 1.5 but not
    // the floor. At y = 0.3 it reaches the floor and stays below the trigger.
    auto near = w.overlap_sphere({0, 1.4f, 0}, 0.5f, all_layers_mask, true);
    ASSERT_EQ(near.size(), 1u);
    EXPECT_EQ(near[0].collider, zone);
    EXPECT_EQ(w.overlap_sphere({0, 0.3f, 0}, 0.5f).size(), 1u);
    EXPECT_TRUE(w.overlap_sphere({0, 0.3f, 0}, 0.5f, 1u << 5).empty());
}

TEST(PhysicsLayers, MatrixTurnsOffCollisionsAndTriggersAlike) {
    PhysicsWorld w;
    w.add_collider(box({0, -0.5f, 0}, {10, 0.5f, 10}, 1, false, 3));
    w.add_collider(box({0, 3, 0}, {1, 1, 1}, 2, true, 3));
    auto ball = w.add_body(box({0, 1, 0}, glm::vec3(0.25f), 3, false, 3), BodyDesc{});
    auto other = w.add_body(box({4, 1, 0}, glm::vec3(0.25f), 4, false, 0), BodyDesc{});
    // Set after the colliders exist, so the change has to apply to them as well. It covers just
    // the pair 3 and 3; layer 3 still meets layer 0, which is why the other box lands on the same
    // ground.
    w.set_layer_collision(3, 3, false);
    EXPECT_FALSE(w.layers_collide(3, 3));
    EXPECT_TRUE(w.layers_collide(3, 0));
    w.set_pose(ball, {{0, 3, 0}, {1, 0, 0, 0}}); // start inside the layer-3 trigger
    for (int i = 0; i < 60; ++i) {
        w.step(dt);
        for (const auto& e : w.events()) EXPECT_TRUE(e.a == other || e.b == other) << "layer 3 meets no layer 3";
    }
    // The ground's underside is at y = -1, so the centre must have passed right through it.
    EXPECT_LT(w.pose(ball).position.y, -1.0f) << "fell through the layer-3 ground";
    EXPECT_NEAR(w.pose(other).position.y, 0.25f, 0.02f) << "layer 0 still lands";
}
