/*
 * Checks which entities a DetectionSensor reports, in what order, and when it drops them. Targets
 * are entities with a sphere collider placed around the sensor; a test scans either on demand with
 * scan_now() or by stepping the physics until the sensor's own interval comes round. Results are
 * read from the sensor's lists and from found and lost listeners, compared by entity name.
 */
#include "PhysicsSceneFixture.h"

#include "platform/physics/DetectionSensor.h"

using namespace lp;

namespace {

class Sensor : public physics_test::PhysicsScene {
protected:
    Entity* target(const std::string& name, Vec3 pos, std::string tag = "Musuh") {
        Entity* e = entity(name, pos, std::move(tag));
        e->add<SphereCollider>()->radius = 0.5f;
        return e;
    }
    // Keeps the order of the list, so comparisons check order as well as content. The entries must
    // not be null.
    static std::vector<std::string> names(const std::vector<Entity*>& list) {
        std::vector<std::string> out;
        for (Entity* e : list) out.push_back(e->name());
        return out;
    }
};

TEST_F(Sensor, OrdersByDistanceFiltersAndDropsTheDestroyed) {
    Entity* me = entity("Player", {0, 0, 0}, "Player");
    me->add<SphereCollider>();  // its own collider is never detected
    auto* sensor = me->add<DetectionSensor>();
    sensor->range = 6;
    sensor->tags = {"Musuh"};
    // Far longer than the few steps below, so no periodic scan can blur what a single scan_now()
    // does.
    sensor->interval = 100;  // scans only when asked here
    target("Far", {5, 0, 0});
    Entity* near = target("Near", {0, 0, 2});
    target("Middle", {-3, 0, 0});
    target("Friend", {1, 0, 0}, "NPC");
    target("Outside", {9, 0, 0});

    std::vector<std::string> found, lost;
    sensor->add_found_listener([&](Entity* e) { found.push_back(e->name()); });
    // The entity may be gone by the time its loss is reported, so the listener gets null and must
    // test for it.
    sensor->add_lost_listener([&](Entity* e) { lost.push_back(e ? e->name() : "(gone)"); });
    sensor->scan_now();
    // Friend fails on its tag and Outside on its distance of 9. The plain list follows the order
    // of discovery, not the distances of 5, 2 and 3.
    EXPECT_EQ(names(sensor->detected()), (std::vector<std::string>{"Far", "Near", "Middle"}));
    EXPECT_EQ(names(sensor->detected_by_distance()), (std::vector<std::string>{"Near", "Middle", "Far"}));
    EXPECT_EQ(found, (std::vector<std::string>{"Far", "Near", "Middle"}));

    near->destroy();
    step();
    EXPECT_EQ(names(sensor->detected_by_distance()), (std::vector<std::string>{"Middle", "Far"}))
        << "gone from the list before the next scan";
    sensor->scan_now();
    EXPECT_EQ(lost, std::vector<std::string>{"(gone)"});

    // Far's sphere reaches in to 5 - 0.5 = 4.5, still beyond 4, while Middle at 3 stays inside.
    sensor->set_range(4);
    sensor->scan_now();
    EXPECT_EQ(names(sensor->detected()), std::vector<std::string>{"Middle"});
    EXPECT_TRUE(sensor->detects_anything());
    sensor->set_range(0.1f);
    sensor->scan_now();
    EXPECT_FALSE(sensor->detects_anything());
}

TEST_F(Sensor, PeriodicScansFollowMovingTargets) {
    Entity* me = entity("Enemy", {0, 0, 0});
    // No tags are set here, and the target tagged Player is still found, so an empty tag list does
    // not filter.
    auto* sensor = me->add<DetectionSensor>();
    sensor->range = 3;
    sensor->interval = 0.1f;
    Entity* player = target("Player", {10, 0, 0}, "Player");
    step();
    EXPECT_FALSE(sensor->detects_anything());
    player->set_position({1, 0, 0});
    // Steps are 0.02 s each, so six of them exceed the 0.1 s interval.
    step(6);  // 0.12 s: at least one scan since the move
    EXPECT_TRUE(sensor->is_detected(player));
    player->set_active(false);
    step(6);
    EXPECT_FALSE(sensor->detects_anything()) << "a deactivated entity is lost";
}

} // namespace
