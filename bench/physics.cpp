// 1000 falling bodies and 200 trigger zones for 600 steps: our world against the
// same bodies in a bare Bullet world, timed in one run so the ratio is fair.
#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"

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
constexpr float dt = lp::PhysicsWorld::fixed_step;

struct Spot {
    glm::vec3 pos;
    bool ball;
};

std::vector<Spot> body_spots() {
    std::vector<Spot> out;
    for (int i = 0; i < body_count; ++i) {
        const int x = i % 10, z = (i / 10) % 10, y = i / 100;
        // A little stagger so the pile tumbles instead of stacking in columns.
        const float jitter = 0.05f * float((i * 7) % 5);
        out.push_back({{x * 1.5f - 7.0f + jitter, 1.0f + y * 1.2f, z * 1.5f - 7.0f - jitter}, i % 2 == 0});
    }
    return out;
}

glm::vec3 trigger_spot(int i) { return {(i % 20) * 1.6f - 16.0f, 0.6f, (i / 20) * 1.6f - 8.0f}; }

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
        t.owner = 5000 + i;
        w.add_collider(t);
    }
    int owner = 0;
    for (const auto& s : body_spots()) {
        lp::ColliderDesc d;
        d.kind = s.ball ? lp::ColliderKind::sphere : lp::ColliderKind::box;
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
        events += w.events().size();
    }
    benchmark::DoNotOptimize(events);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double raw() {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0, -9.81f, 0));
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    auto fixed = [&](btCollisionShape* shape, glm::vec3 p, bool trigger) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shape);
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
        if (trigger) o->setCollisionFlags(o->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        world.addCollisionObject(o.get());
        objects.push_back(std::move(o));
    };
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(60, 0.5f, 60)));
    fixed(shapes.back().get(), {0, -0.5f, 0}, false);
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.6f, 0.6f, 0.6f)));
    for (int i = 0; i < trigger_count; ++i) fixed(shapes.back().get(), trigger_spot(i), true);

    shapes.push_back(std::make_unique<btSphereShape>(0.3f));
    btCollisionShape* ball = shapes.back().get();
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.3f, 0.3f, 0.3f)));
    btCollisionShape* crate = shapes.back().get();
    for (const auto& s : body_spots()) {
        btCollisionShape* shape = s.ball ? ball : crate;
        btVector3 inertia;
        shape->calculateLocalInertia(1.0f, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shape, inertia);
        info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), btVector3(s.pos.x, s.pos.y, s.pos.z));
        auto body = std::make_unique<btRigidBody>(info);
        body->setCcdMotionThreshold(0.3f);
        body->setCcdSweptSphereRadius(0.27f);
        world.addRigidBody(body.get());
        objects.push_back(std::move(body));
    }
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < steps; ++i) world.stepSimulation(dt, 0, dt);
    const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (auto& o : objects) world.removeCollisionObject(o.get());
    return t;
}

void BM_PhysicsAgainstRawBullet(benchmark::State& state) {
    lp::log::set_console(false);
    for (auto _ : state) {
        double best_raw = 1e9, best_ours = 1e9;
        for (int round = 0; round < 3; ++round) {
            best_raw = std::min(best_raw, raw());
            best_ours = std::min(best_ours, ours());
        }
        state.SetIterationTime(best_ours);
        state.counters["raw_ms"] = best_raw * 1e3;
        state.counters["ours_ms"] = best_ours * 1e3;
        state.counters["ratio"] = best_ours / best_raw;
    }
}
BENCHMARK(BM_PhysicsAgainstRawBullet)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
