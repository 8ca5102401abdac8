/*
 * Tests rigid bodies, contact events and spatial queries through scene components, in three groups
 * that share the PhysicsScene fixture. Entities are set up with colliders and perhaps a body,
 * step() advances the simulation by fixed steps, and results are read from transforms, velocities
 * or a ContactLog that counts the callbacks an entity receives. Queries are asked directly and see
 * colliders added just before, with no step between. Expected values follow from sizes, speeds and
 * the fixed step, so changing one of these changes the numbers too.
 */
#include "PhysicsSceneFixture.h"

#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsQueries.h"

#include <cmath>

using namespace lp;
using physics_test::ContactLog;

namespace {

constexpr float dt = Time::fixed_delta;

class Bodies : public physics_test::PhysicsScene {};

TEST_F(Bodies, ForceModesMatchTheirAnalyticResults) {
    struct Case {
        float mass;
        Vec3 push;
    };
    // For the first case, mass 0.5 and x push 4, the impulse gives 4 / 0.5 = 8 m/s at once,
    // whereas the force gives 4 * dt / 0.5, which is 0.16 m/s for a step of 0.02 s.
    for (const Case c : {Case{0.5f, {4, 0, -2}}, Case{2, {10, 5, 0}}, Case{8, {0, -3, 7}}}) {
        Entity* e = entity("Ball", {0, 5, 0});
        e->add<SphereCollider>();
        RigidBody* rb = floating_body(e, c.mass);

        rb->add_impulse(c.push);  // at once: dv = J / m
        EXPECT_NEAR(rb->velocity().x, c.push.x / c.mass, 1e-5f);
        EXPECT_NEAR(rb->velocity().z, c.push.z / c.mass, 1e-5f);

        // Clears the impulse's effect, so that the velocity after the step comes from the force
        // alone.
        rb->set_velocity(Vec3(0));
        rb->add_force(c.push);  // kept for the next step, applied there once
        EXPECT_EQ(rb->velocity(), Vec3(0));
        step();
        EXPECT_NEAR(rb->velocity().x, c.push.x * dt / c.mass, 1e-5f) << c.mass;
        // Holds only because the floating body feels no gravity, which would otherwise add to y in
        // the step.
        EXPECT_NEAR(rb->velocity().y, c.push.y * dt / c.mass, 1e-5f) << c.mass;
        step();
        EXPECT_NEAR(rb->velocity().x, c.push.x * dt / c.mass, 1e-5f) << "the force is gone after one step";
        // The next case starts at the same spot, so this ball has to be gone, and the step lets
        // the removal take effect.
        e->destroy();
        step();
    }
}

TEST_F(Bodies, FallingBodyDrivesItsTransformAndTeleportsMoveIt) {
    ground();
    Entity* crate = entity("Crate", {0, 3, 0});
    box(crate, Vec3(1));
    crate->add<RigidBody>();
    // A cube of side 1 rests with its centre half a metre above the ground, hence the 0.5 below.
    step(100);
    EXPECT_NEAR(crate->position().y, 0.5f, 0.05f) << "rests on the ground";

    // A teleport between steps moves the body; the velocity set just before is kept.
    RigidBody* rb = crate->get<RigidBody>();
    // Moving the transform must reach the body before the step, or the simulation would write the
    // old resting place back over it.
    crate->set_position({5, 10, 0});
    rb->set_velocity({1, 0, 0});
    step();
    EXPECT_NEAR(crate->position().x, 5 + 1 * dt, 1e-3f);
    // One step of falling costs far less than 0.1 m, so y shows that the fall starts anew from 10.
    EXPECT_GT(crate->position().y, 9.9f);
}

TEST_F(Bodies, BadSizesAndMassAreReportedWithTheEntityAndFallBack) {
    Entity* e = entity("Wonky", {0, 2, 0});
    // Neither zero nor a negative number is a usable size, and the mass of 0 below is just as
    // unusable; both must be reported without stopping the simulation.
    box(e, {0, -1, 1});
    RigidBody* rb = floating_body(e, 0);
    step();
    EXPECT_TRUE(log::contains("/Wonky")) << "the log names the entity";
    EXPECT_TRUE(log::contains("mass 0"));
    rb->add_impulse({3, 0, 0});
    // An impulse of 3 on mass 1 gives 3 m/s, so the velocity reveals which mass was substituted.
    EXPECT_NEAR(rb->velocity().x, 3.0f, 1e-5f) << "falls back to mass 1";

    rb->set_velocity({NAN, 0, 0});
    rb->add_force({0, INFINITY, 0});
    step();
    const Vec3 p = e->position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    // Still 3 from the impulse: the NaN velocity did not replace it and the infinite force added
    // nothing.
    EXPECT_NEAR(rb->velocity().x, 3.0f, 1e-5f) << "non-finite input is ignored";
}

TEST_F(Bodies, ChildCollidersRideWithTheirBodyAndNeverTouchIt) {
    // Spans y -6 to -4. At 10 m/s for 30 steps of 0.02 s the ball covers 6 m, enough to bring both
    // it and the hand into the zone.
    Entity* zone = entity("Zone", {0, -5, 0});
    box(zone, Vec3(2), true);
    auto* zone_log = zone->add<ContactLog>();

    Entity* ball = entity("Ball", {0, 0, 0});
    ball->add<SphereCollider>();
    RigidBody* rb = floating_body(ball, 1);
    Entity* hand = scene().create_entity("Hand", ball);
    hand->set_local_position({0, 0, 0.2f});
    box(hand, Vec3(0.5f), true);  // overlaps its own body: no events for that
    auto* hand_log = hand->add<ContactLog>();

    rb->set_velocity({0, -10, 0});
    step(30);
    EXPECT_LT(hand->position().y, -4.0f) << "the child moved with the body";
    EXPECT_EQ(hand_log->trigger_enter, 1) << "entered the zone, never its own ball";
    // Colliders are counted one by one, so a body with two of them causes two enters.
    EXPECT_EQ(zone_log->trigger_enter, 2) << "the ball and the hand";
    EXPECT_EQ(rb->shape(), ball->get<SphereCollider>());
    // The child has no body of its own and is attached to its parent's, while the body's main
    // shape stays the ball's sphere.
    EXPECT_EQ(hand->get<BoxCollider>()->attached_body(), rb);
}

class Contacts : public physics_test::PhysicsScene {};

// A transform-moved collider without a body walks through a static trigger.
TEST_F(Contacts, TriggerEnterStayExitReachBothSidesWithTheOtherTag) {
    Entity* zone = entity("Zone", {0, 0, 0}, "Zone");
    box(zone, Vec3(2), true);
    auto* zone_log = zone->add<ContactLog>();
    Entity* walker = entity("Walker", {-5, 0, 0}, "Player");
    box(walker, Vec3(0.5f));
    auto* walker_log = walker->add<ContactLog>();
    // One step with the walker well outside, so that the later enter comes from the move and not
    // from the starting position.
    step();

    walker->set_position({0, 0, 0});
    // Of these four steps the first reports the enter and the other three the stays, hence the
    // count of 3 below.
    step(4);
    // Changed while inside the zone, so the exit must carry the new tag although the enter carried
    // the old one.
    walker->set_tag("Ghost");  // read when the call is made
    walker->set_position({5, 0, 0});
    step(2);

    for (ContactLog* l : {zone_log, walker_log}) {
        EXPECT_EQ(l->trigger_enter, 1);
        EXPECT_EQ(l->trigger_stay, 3);
        EXPECT_EQ(l->trigger_exit, 1);
        EXPECT_EQ(l->collision_enter, 0);
    }
    EXPECT_EQ(zone_log->tags, (std::vector<std::string>{"enter:Player", "exit:Ghost"}));
    EXPECT_EQ(walker_log->tags, (std::vector<std::string>{"enter:Zone", "exit:Zone"}));
}

// Runs the same overlap once for each way of leaving and expects one exit on the remaining side,
// with no repeat in later steps.
TEST_F(Contacts, LeavingForAnyReasonEndsThePairAtOnce) {
    enum class How { deactivate, destroy, disable_collider };
    for (How how : {How::deactivate, How::destroy, How::disable_collider}) {
        Entity* zone = entity("Zone", {0, 0, 0}, "Zone");
        box(zone, Vec3(2), true);
        auto* zone_log = zone->add<ContactLog>();
        Entity* walker = entity("Walker", {0, 0, 0}, "Player");
        BoxCollider* col = box(walker, Vec3(0.5f));
        auto* walker_log = walker->add<ContactLog>();
        step(2);
        ASSERT_EQ(zone_log->trigger_enter, 1);

        if (how == How::deactivate) walker->set_active(false);
        if (how == How::destroy) walker->destroy();
        if (how == How::disable_collider) col->set_enabled(false);
        // Destruction is left out here; its exit is checked only after the steps below.
        if (how != How::destroy) {
            EXPECT_EQ(zone_log->trigger_exit, 1) << "at once, not a step later";
        }
        // Read before stepping, because the log belongs to the walker and must not be touched once
        // a destroyed walker has been removed.
        const int walker_exits_before = walker_log->trigger_exit;
        step(2);
        // Two more steps must not report the same exit again.
        EXPECT_EQ(zone_log->trigger_exit, 1) << int(how);
        EXPECT_EQ(zone_log->tags.back(), "exit:Player") << "the leaving entity still exists";
        EXPECT_EQ(zone_log->trigger_enter, 1) << "no enter again";
        if (how == How::disable_collider) {
            EXPECT_EQ(walker_log->trigger_exit, 1) << "its entity is still here";
        } else {
            EXPECT_EQ(walker_exits_before, 0) << "the side going away gets no exit";
        }
        // Only the collider was switched off, so its entity can come back into the same overlap,
        // which counts as a new contact.
        if (how == How::disable_collider) {
            col->set_enabled(true);
            step();
            EXPECT_EQ(zone_log->trigger_enter, 2) << "enabling again enters again";
        }
        zone->destroy();
        // In the destroy case the walker is already gone, and its pointer must not be used again.
        if (how != How::destroy) walker->destroy();
        step();
        // A pair left over from one round would otherwise spill into the counts of the next.
        EXPECT_EQ(system().touching_count(), 0u);
    }
}

TEST_F(Contacts, CollisionEnterOnceThenStaysWhileResting) {
    Entity* pad = ground();
    pad->set_tag("Trampoline");
    // Centred at 1 with side 1, so it drops half a metre and spends most of the 80 steps resting.
    Entity* crate = entity("Crate", {0, 1, 0});
    box(crate, Vec3(1));
    crate->add<RigidBody>();
    auto* crate_log = crate->add<ContactLog>();
    step(80);
    EXPECT_EQ(crate_log->collision_enter, 1);
    // A crate that kept losing and regaining contact would show more than one enter; a steady rest
    // shows one enter and many stays.
    EXPECT_GT(crate_log->collision_stay, 40);
    EXPECT_EQ(crate_log->tags, std::vector<std::string>{"hit:Trampoline"});
    EXPECT_EQ(crate_log->trigger_enter, 0);
}

class Queries : public physics_test::PhysicsScene {};

TEST_F(Queries, LandingRayFromInsideItsOwnColliderFindsTheGround) {
    ground();
    // Half the capsule's height of 1.8 is 0.9, so its lower end just touches the ground and the
    // ray starts in its middle.
    Entity* player = entity("Player", {0, 0.9f, 0}, "Player");
    auto* capsule = player->add<CapsuleCollider>();
    capsule->height = 1.8f;
    capsule->radius = 0.4f;
    auto hit = physics::raycast(player->position(), {0, -1, 0}, 1.2f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->entity->name(), "Ground");
    EXPECT_EQ(hit->tag, "Ground");
    EXPECT_NEAR(hit->distance, 0.9f, 1e-3f);
    EXPECT_NEAR(hit->normal.y, 1.0f, 1e-3f);
    // The ray of 0.2 ends inside the player's own capsule, so a hit here would mean that the
    // capsule was reported.
    EXPECT_FALSE(physics::raycast(player->position(), {0, -1, 0}, 0.2f)) << "the ground is further than 0.2";
}

TEST_F(Queries, MasksTriggersAndTheLayerMatrix) {
    ground();
    Entity* zone = entity("Zone", {0, 3, 0});
    box(zone, Vec3(2), true);
    Entity* wall = entity("Wall", {0, 6, 0});
    // From top to bottom the ray meets the wall at y 7 to 5, the trigger zone at 4 to 2 and the
    // ground at 0.
    wall->set_layer(8);
    box(wall, Vec3(2));
    const Vec3 top{0, 20, 0}, down{0, -1, 0};

    EXPECT_EQ(physics::raycast(top, down)->entity, wall);
    // The mask has all bits but the eighth, so the wall is skipped; the zone is skipped as well,
    // since triggers do not count unless asked for.
    EXPECT_EQ(physics::raycast(top, down, physics::unlimited, ~(1u << 8))->entity->name(), "Ground");
    // 1u is layer 0 alone, which leaves out the wall again but keeps the zone.
    EXPECT_EQ(physics::raycast(top, down, physics::unlimited, 1u, true)->entity, zone) << "triggers when asked";
    // Wall and ground; the trigger zone is not among them.
    EXPECT_EQ(physics::raycast_all(top, down).size(), 2u);
    EXPECT_EQ(physics::raycast(camera::Ray{top, down})->entity, wall) << "a camera's ray";
    auto sweep = physics::sphere_cast(top, 0.5f, down, 30, 1u);
    ASSERT_TRUE(sweep);
    // The sphere touches the ground when its centre is 0.5 above it, so it has travelled 20 - 0.5
    // = 19.5. Layer mask 1u lets it pass the wall.
    EXPECT_NEAR(sweep->distance, 19.5f, 1e-2f);
    EXPECT_EQ(physics::overlap_sphere({0, 3, 0}, 0.5f, all_layers_mask, true).size(), 1u);

    // Bodies on layer 8 fall through other layer-8 colliders once the pair is off.
    physics::set_layer_collision(8, 8, false);
    Entity* ball = entity("Ball", {0, 9, 0});
    ball->set_layer(8);
    ball->add<SphereCollider>();
    ball->add<RigidBody>();
    // Were the pair still on, the ball would lie on the wall's top at y = 7; the ground is on
    // another layer and still stops it.
    step(60);
    EXPECT_LT(ball->position().y, 5.0f) << "passed through the wall";
    EXPECT_GT(ball->position().y, 0.0f) << "stopped by the ground";
    // The matrix is changed through a free function, so it is put back for tests that run later.
    physics::set_layer_collision(8, 8, true);
}

TEST_F(Queries, MeshColliderFromAPrimitiveName) {
    Entity* floor = entity("Floor", {0, 0, 0});
    floor->set_local_scale({3, 1, 3});
    floor->add<MeshCollider>()->mesh = "Plane";  // 10 x 10, scaled to 30 x 30
    // The scaled plane reaches from -15 to 15 in x and z, so 14 is on it and 16 is beyond its
    // edge.
    EXPECT_TRUE(physics::raycast({14, 5, 14}, {0, -1, 0}));
    EXPECT_FALSE(physics::raycast({16, 5, 0}, {0, -1, 0}));

    Entity* odd = entity("Odd", {0, 0, 0});
    // No such primitive exists, and the step must survive it with a message that names the entity.
    odd->add<MeshCollider>()->mesh = "Teapot";
    step();
    EXPECT_TRUE(log::contains("/Odd"));
}

} // namespace
