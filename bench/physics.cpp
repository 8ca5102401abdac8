// 1000 falling bodies and 200 trigger zones for 600 steps: our world, and the same
// scene built from entities and components stepped by the engine, against the same
// bodies in a bare Bullet world, timed in one run so the ratios are fair. Then 200
// detection sensors scanning among 1000 entities every frame.
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/DetectionSensor.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

constexpr int body_count = 1000;
constexpr int trigger_count = 200;
constexpr int steps = 600;
// The world's own step length, so the three variants advance the simulation by the same amount per
// step.
constexpr float dt = lp::PhysicsWorld::fixed_step;

struct Spot {
    glm::vec3 pos;
    bool ball;
};

std::vector<Spot> body_spots() {
    std::vector<Spot> out;
    for (int i = 0; i < body_count; ++i) {
        // Fills a 10 x 10 x 10 grid, x first, then z, then layers upwards. Body 137 is x = 7, z =
        // 3, layer 1, with jitter 0.2, so it starts at (3.7, 2.2, -2.7). Even ones are balls, odd
        // ones boxes.
        const int x = i % 10, z = (i / 10) % 10, y = i / 100;
        // A little stagger so the pile tumbles instead of stacking in columns.
        const float jitter = 0.05f * float((i * 7) % 5);
        out.push_back({{x * 1.5f - 7.0f + jitter, 1.0f + y * 1.2f, z * 1.5f - 7.0f - jitter}, i % 2 == 0});
    }
    return out;
}

// 20 zones along x and 10 along z, 1.6 m apart. They are 1.2 m wide, so neighbours stay 0.4 m
// apart, and a centre at 0.6 rests them on the ground. i must stay below trigger_count for this
// layout.
glm::vec3 trigger_spot(int i) { return {(i % 20) * 1.6f - 16.0f, 0.6f, (i / 20) * 1.6f - 8.0f}; }

// Returns the seconds spent on the steps alone; building the world comes before the clock starts.
// components() and raw() do the same, which is what makes the three comparable.
double ours() {
    lp::PhysicsWorld w;
    lp::ColliderDesc ground;
    ground.half_extents = {60, 0.5f, 60};
    ground.position = {0, -0.5f, 0};
    w.add_collider(ground);
    for (int i = 0; i < trigger_count; ++i) {
        lp::ColliderDesc t;
        t.half_extents = glm::vec3(0.6f);
        t.position = trigger_spot(i);
        t.trigger = true;
        // Zones use 5000 to 5199 and bodies 1 to 1000, so no owner number is shared between them.
        t.owner = 5000 + i;
        w.add_collider(t);
    }
    int owner = 0;
    for (const auto& s : body_spots()) {
        lp::ColliderDesc d;
        d.kind = s.ball ? lp::ColliderKind::sphere : lp::ColliderKind::box;
        // Both sizes are filled in for either kind: a ball of radius 0.3 or a box 0.6 m on a side.
        d.radius = 0.3f;
        d.half_extents = glm::vec3(0.3f);
        d.position = s.pos;
        d.owner = ++owner;
        w.add_body(d, lp::BodyDesc{});
    }
    std::size_t events = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < steps; ++i) {
        w.step(dt);
        // Reading the events is part of the timed work, and the sum is handed to DoNotOptimize so
        // that it counts as used.
        events += w.events().size();
    }
    benchmark::DoNotOptimize(events);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The same scene as entities with components, stepped frame by frame by the engine
// (one physics step a frame), so transform sync, write-back and contact delivery count.
double components() {
    lp::Engine engine;
    lp::Scene& scene = engine.scene();
    lp::Entity* ground = scene.create_entity("Ground");
    ground->set_position({0, -0.5f, 0});
    // Components take full sizes where ColliderDesc takes half extents: 120 x 1 x 120 here equals
    // {60, 0.5, 60} in ours(). The zones' 1.2 and the boxes' 0.6 are doubled in the same way.
    ground->add<lp::BoxCollider>()->size = {120, 1, 120};
    for (int i = 0; i < trigger_count; ++i) {
        lp::Entity* t = scene.create_entity("Zone");
        t->set_position(trigger_spot(i));
        auto* b = t->add<lp::BoxCollider>();
        b->size = glm::vec3(1.2f);
        b->is_trigger = true;
    }
    for (const auto& s : body_spots()) {
        lp::Entity* e = scene.create_entity("Prop");
        e->set_position(s.pos);
        if (s.ball) e->add<lp::SphereCollider>()->radius = 0.3f;
        else e->add<lp::BoxCollider>()->size = glm::vec3(0.6f);
        // Matches the bodies in raw(), where Bullet's default angular damping is zero.
        e->add<lp::RigidBody>()->angular_drag = 0;
    }
    engine.frame(0);  // builds the world outside the timing, as the others do
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < steps; ++i) engine.frame(dt);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double raw() {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0, -9.81f, 0));
    // The Bullet world keeps plain pointers and owns neither shapes nor objects, so these vectors
    // hold them for the whole run. Objects are declared after shapes and therefore destroyed
    // before them.
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    auto fixed = [&](btCollisionShape* shape, glm::vec3 p, bool trigger) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shape);
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
        // Overlaps are still found, but nothing is pushed away, so bodies fall through the zones
        // as through triggers.
        if (trigger) o->setCollisionFlags(o->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        world.addCollisionObject(o.get());
        objects.push_back(std::move(o));
    };
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(60, 0.5f, 60)));
    fixed(shapes.back().get(), {0, -0.5f, 0}, false);
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.6f, 0.6f, 0.6f)));
    // One shape serves all the zones, as one ball and one crate shape serve all the bodies below.
    for (int i = 0; i < trigger_count; ++i) fixed(shapes.back().get(), trigger_spot(i), true);

    shapes.push_back(std::make_unique<btSphereShape>(0.3f));
    btCollisionShape* ball = shapes.back().get();
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.3f, 0.3f, 0.3f)));
    btCollisionShape* crate = shapes.back().get();
    for (const auto& s : body_spots()) {
        btCollisionShape* shape = s.ball ? ball : crate;
        btVector3 inertia;
        shape->calculateLocalInertia(1.0f, inertia);
        // Mass 1 and no motion state, so the body takes its start position from
        // m_startWorldTransform, set next.
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shape, inertia);
        info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), btVector3(s.pos.x, s.pos.y, s.pos.z));
        auto body = std::make_unique<btRigidBody>(info);
        // A body that moves more than 0.3 m in one step is swept with a sphere slightly smaller
        // than itself, so fast ones do not tunnel through thin things.
        body->setCcdMotionThreshold(0.3f);
        body->setCcdSweptSphereRadius(0.27f);
        world.addRigidBody(body.get());
        objects.push_back(std::move(body));
    }
    const auto start = std::chrono::steady_clock::now();
    // Zero substeps makes Bullet take exactly one step of dt, with no leftover time carried over
    // and no interpolation.
    for (int i = 0; i < steps; ++i) world.stepSimulation(dt, 0, dt);
    const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Must come before the return: the vectors are destroyed before the world, whose destructor
    // would otherwise visit objects that are already gone.
    for (auto& o : objects) world.removeCollisionObject(o.get());
    return t;
}

void BM_PhysicsAgainstRawBullet(benchmark::State& state) {
    lp::log::set_console(false);
    for (auto _ : state) {
        double best_raw = 1e9, best_ours = 1e9, best_components = 1e9;
        // The best of three rounds drops runs disturbed by other load. The variants take turns
        // within a round, so a slow spell is less likely to hit just one of them.
        for (int round = 0; round < 3; ++round) {
            best_raw = std::min(best_raw, raw());
            best_ours = std::min(best_ours, ours());
            best_components = std::min(best_components, components());
        }
        // The reported time is the component version's best alone; the other two appear only as
        // counters.
        state.SetIterationTime(best_components);
        state.counters["raw_ms"] = best_raw * 1e3;
        state.counters["world_ms"] = best_ours * 1e3;
        state.counters["components_ms"] = best_components * 1e3;
        // 1.0 would be as fast as bare Bullet. With 200 ms raw and 260 ms for the components, the
        // second ratio reads 1.3.
        state.counters["world_ratio"] = best_ours / best_raw;
        state.counters["ratio"] = best_components / best_raw;
    }
}
BENCHMARK(BM_PhysicsAgainstRawBullet)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// 200 sensors (range 6) among 1000 standing entities, each scanning once a frame.
void BM_Sensors200Over1000(benchmark::State& state) {
    lp::log::set_console(false);
    lp::Engine engine;
    lp::Scene& scene = engine.scene();
    std::uint32_t seed = 99;
    // The same generator as in the navigation benchmarks, scaled to -50..50: a square 100 m on a
    // side.
    auto rnd = [&] { return float((seed = seed * 1664525u + 1013904223u) >> 8) / float(1 << 24) * 100.0f - 50.0f; };
    for (int i = 0; i < 1000; ++i) {
        lp::Entity* e = scene.create_entity("Visitor");
        e->set_position({rnd(), 0, rnd()});
        // Every third entity is an NPC, 334 in all; the other 666 carry the tag the sensors look
        // for, so each scan also has entities to filter out.
        e->set_tag(i % 3 ? "Musuh" : "NPC");
        e->add<lp::SphereCollider>()->radius = 0.4f;
    }
    std::vector<lp::DetectionSensor*> sensors;
    for (int i = 0; i < 200; ++i) {
        lp::Entity* e = scene.create_entity("Watcher");
        e->set_position({rnd(), 0, rnd()});
        auto* s = e->add<lp::DetectionSensor>();
        s->range = 6;
        s->tags = {"Musuh"};
        s->interval = 1e9f;  // scanned by hand below
        sensors.push_back(s);
    }
    // One frame of a fixed step before timing, so the new colliders can reach the physics world
    // before the first scan.
    engine.frame(lp::Time::fixed_delta);
    std::size_t seen = 0;
    for (auto _ : state) {
        for (auto* s : sensors) {
            s->scan_now();
            seen += s->detected_by_distance().size();
        }
    }
    // Average number found by one sensor in one scan: the total divided by iterations times 200.
    state.counters["found_per_scan"] = double(seen) / double(state.iterations() * sensors.size());
}
BENCHMARK(BM_Sensors200Over1000)->Unit(benchmark::kMicrosecond);

} // namespace
