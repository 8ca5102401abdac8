#pragma once
// The rigid-body world of a scene. Everything is keyed by ColliderId; the entity
// layer keeps the id in its components and turns `owner` back into an entity.
//
// Rules the game relies on:
//  - step(dt) advances exactly one fixed step (0.02 s in the game).
//  - add_force / add_torque are kept until the next step, applied there once, then
//    cleared; add_impulse changes the velocity at once (dv = J / m).
//  - Colliders without a body are static, but set_pose may move (teleport) them, and
//    such moves still make trigger events.
//  - Any touching pair where at least one collider is a trigger makes trigger
//    events (trigger against static, against trigger, against bodies); two solid
//    colliders where at least one has a body make collision events.
//  - Disabling or removing a collider ends its pairs at once: the exits are queued
//    and come first in the event list of the next step(), carrying the owners the
//    colliders had. A disabled collider's body keeps moving but touches nothing.
//  - The layer matrix applies to contacts and triggers alike; queries use a mask.
//  - Queries ignore triggers unless asked and never report a collider that holds
//    their start point.
//  - Bad numbers (NaN, infinity, zero sizes, zero mass) are refused or clamped with
//    a log line; nothing leaves the world as NaN.
#include "platform/physics/PhysicsTypes.h"

#include <memory>
#include <optional>
#include <vector>

namespace lp {

class PhysicsWorld {
public:
    static constexpr float fixed_step = 0.02f;
    // Spinning faster than this (radians per second) is clamped unless a body or the
    // world raises it: loose props otherwise whirl unnaturally after a hard knock.
    static constexpr float standard_max_angular_speed = 7.0f;

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // --- colliders ---------------------------------------------------------------
    ColliderId add_collider(const ColliderDesc& desc);                      // static
    ColliderId add_body(const ColliderDesc& desc, const BodyDesc& body);    // dynamic
    void remove(ColliderId id);
    bool alive(ColliderId id) const;
    bool has_body(ColliderId id) const;
    std::size_t collider_count() const;

    std::uint64_t owner(ColliderId id) const;
    void set_enabled(ColliderId id, bool enabled);
    bool enabled(ColliderId id) const;
    void set_trigger(ColliderId id, bool trigger);
    bool is_trigger(ColliderId id) const;
    void set_layer(ColliderId id, int layer);
    int layer(ColliderId id) const;
    void set_friction(ColliderId id, float friction);
    float friction(ColliderId id) const;
    // Two colliders of the same entity (a body and a trigger child) can be kept apart.
    void ignore_pair(ColliderId a, ColliderId b, bool ignore = true);

    // Teleport (wakes a body, keeps its velocity). The pose is the collider's own
    // frame; the shape sits at `center` inside it.
    void set_pose(ColliderId id, const BodyPose& pose);
    BodyPose pose(ColliderId id) const;

    // --- bodies (calls on a static collider do nothing) ----------------------------
    void set_velocity(ColliderId id, const glm::vec3& v);
    glm::vec3 velocity(ColliderId id) const;
    void set_angular_velocity(ColliderId id, const glm::vec3& w); // radians per second
    glm::vec3 angular_velocity(ColliderId id) const;
    void add_force(ColliderId id, const glm::vec3& force);
    void add_torque(ColliderId id, const glm::vec3& torque);
    void add_impulse(ColliderId id, const glm::vec3& impulse);
    // Turn the body in place (its position is kept; wakes it).
    void move_rotation(ColliderId id, const glm::quat& rotation);
    void set_mass(ColliderId id, float mass);
    float mass(ColliderId id) const;
    void set_drag(ColliderId id, float drag);
    float drag(ColliderId id) const;
    void set_angular_drag(ColliderId id, float drag);
    float angular_drag(ColliderId id) const;
    void set_gravity_enabled(ColliderId id, bool on);
    bool gravity_enabled(ColliderId id) const;
    void set_freeze(ColliderId id, std::uint8_t axes); // lp::freeze flags; replaces the old set
    std::uint8_t freeze_axes(ColliderId id) const;
    // Negative: follow the world default.
    void set_max_angular_speed(ColliderId id, float radians_per_second);
    float max_angular_speed(ColliderId id) const;
    bool sleeping(ColliderId id) const;

    // --- world ------------------------------------------------------------------------
    void set_default_max_angular_speed(float radians_per_second);
    float default_max_angular_speed() const;
    void set_gravity(const glm::vec3& g);
    glm::vec3 gravity() const;
    void set_layer_collision(int a, int b, bool collide);
    bool layers_collide(int a, int b) const;

    void step(float dt);
    // The events of the last step, in a fixed order (see the header comment).
    const std::vector<ContactEvent>& events() const;

    // --- queries ----------------------------------------------------------------------
    std::optional<RayHit> raycast(const glm::vec3& origin, const glm::vec3& dir, float max_dist,
                                  std::uint32_t layer_mask = all_layers_mask, bool include_triggers = false) const;
    // Every collider along the ray once (its nearest hit), nearest first.
    std::vector<RayHit> raycast_all(const glm::vec3& origin, const glm::vec3& dir, float max_dist,
                                    std::uint32_t layer_mask = all_layers_mask,
                                    bool include_triggers = false) const;
    // A sphere swept along dir; distance is how far the sphere travelled.
    std::optional<RayHit> sphere_cast(const glm::vec3& origin, float radius, const glm::vec3& dir, float max_dist,
                                      std::uint32_t layer_mask = all_layers_mask,
                                      bool include_triggers = false) const;
    // Colliders overlapping the sphere, in creation order.
    std::vector<OverlapHit> overlap_sphere(const glm::vec3& center, float radius,
                                           std::uint32_t layer_mask = all_layers_mask,
                                           bool include_triggers = false) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace lp
