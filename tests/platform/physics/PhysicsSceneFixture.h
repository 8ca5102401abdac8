#pragma once
// A headless engine with its physics system, and small helpers to put colliders and
// bodies into its scene the way a scene file would.
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace physics_test {

// Counts the contact calls its entity receives and remembers the other side's tags.
struct ContactLog : lp::Behaviour {
    int trigger_enter = 0, trigger_stay = 0, trigger_exit = 0, collision_enter = 0, collision_stay = 0;
    std::vector<std::string> tags;  // "enter:Tag", "stay:Tag", "exit:Tag"
    void on_trigger_enter(const lp::Contact& c) override {
        ++trigger_enter;
        tags.push_back("enter:" + c.other_tag());
    }
    void on_trigger_stay(const lp::Contact&) override { ++trigger_stay; }
    void on_trigger_exit(const lp::Contact& c) override {
        ++trigger_exit;
        tags.push_back("exit:" + c.other_tag());
    }
    void on_collision_enter(const lp::Contact& c) override {
        ++collision_enter;
        tags.push_back("hit:" + c.other_tag());
    }
    void on_collision_stay(const lp::Contact&) override { ++collision_stay; }
};

class PhysicsScene : public ::testing::Test {
protected:
    PhysicsScene() {
        lp::log::set_console(false);
        lp::log::clear();
    }

    lp::Scene& scene() { return engine.scene(); }
    lp::PhysicsSystem& system() { return *engine.subsystem<lp::PhysicsSystem>(); }
    // One frame of exactly one physics step.
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) engine.frame(lp::Time::fixed_delta);
    }

    lp::Entity* entity(const std::string& name, lp::Vec3 pos, std::string tag = "Untagged") {
        lp::Entity* e = scene().create_entity(name);
        e->set_position(pos);
        e->set_tag(std::move(tag));
        return e;
    }
    lp::BoxCollider* box(lp::Entity* e, lp::Vec3 size, bool trigger = false) {
        auto* b = e->add<lp::BoxCollider>();
        b->size = size;
        b->is_trigger = trigger;
        return b;
    }
    lp::Entity* ground() {
        lp::Entity* g = entity("Ground", {0, -0.5f, 0}, "Ground");
        box(g, {40, 1, 40});
        return g;
    }
    lp::RigidBody* floating_body(lp::Entity* e, float mass) {
        auto* rb = e->add<lp::RigidBody>();
        rb->mass = mass;
        rb->use_gravity = false;
        rb->angular_drag = 0;
        return rb;
    }

    lp::Engine engine;
};

} // namespace physics_test
