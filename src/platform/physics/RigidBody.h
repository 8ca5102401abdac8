#pragma once
// A moving body: falls, is pushed and knocked about. Its shape is the first collider
// on the same entity (see Collider.h); a body with no collider of its own is a point
// mass that touches nothing, carrying its child colliders along.
//
// After every physics step the body's pose is written to the entity's transform. A
// transform write of our own between steps (a teleport, a tween, a parent that moved)
// moves the body there at the next step, keeping its velocity.
//
// Forces: add_force and add_torque are kept until the next physics step, applied
// there once (for that one 0.02 s step) and then cleared, wherever they are called
// from. add_impulse changes the velocity at once by impulse / mass. Velocities are
// world-space; angular velocity is in radians per second.
//
// Bad numbers: mass zero, negative or not finite becomes 1 with a log line naming the
// entity; non-finite velocities, forces and drags are ignored with a log line.
#include "platform/core/Behaviour.h"
#include "platform/physics/PhysicsTypes.h"

namespace lp {

class Collider;
class PhysicsSystem;

class RigidBody : public Behaviour {
public:
    float mass = 1.0f;
    float drag = 0.0f;          // per second: speed /= 1 + drag * step
    float angular_drag = 0.05f;
    bool use_gravity = true;
    bool freeze_position_x = false, freeze_position_y = false, freeze_position_z = false;
    bool freeze_rotation_x = false, freeze_rotation_y = false, freeze_rotation_z = false;
    // Radians per second; negative follows the world's default (see PhysicsSystem).
    float max_angular_speed = -1.0f;

    // ---- motion
    Vec3 velocity() const;
    void set_velocity(Vec3 v);
    Vec3 angular_velocity() const;
    void set_angular_velocity(Vec3 w);
    void add_force(Vec3 force);
    void add_impulse(Vec3 impulse);
    void add_torque(Vec3 torque);
    // Turns the body in place (at once; the entity follows after the next step).
    void move_rotation(Quat rotation);
    void move_position(Vec3 position);
    Vec3 position() const;
    Quat rotation() const;
    bool sleeping() const;

    // ---- settings (each takes effect at once)
    void set_mass(float m);
    void set_drag(float d);
    void set_angular_drag(float d);
    void set_use_gravity(bool on);
    void set_max_angular_speed(float radians_per_second);
    float effective_max_angular_speed() const;
    // Axis locks as lp::freeze flags (world axes), replacing the old set.
    void set_freeze(std::uint8_t axes);
    std::uint8_t freeze_axes() const;
    void freeze_all() { set_freeze(freeze::all); }
    void unfreeze() { set_freeze(freeze::none); }
    // Clears every lock, then locks the three rotation axes.
    void freeze_rotation() { set_freeze(freeze::rotation); }

    // The world body (empty until the physics system has placed it).
    ColliderId world_id() const { return id_; }
    Collider* shape() const { return shape_; }

    void on_create() override;
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

private:
    friend class PhysicsSystem;
    BodyDesc desc() const;
    float checked_mass() const;
    void sync_settings();
    // The body, built now if the physics system has not placed it yet.
    ColliderId ready() const;

    PhysicsSystem* system_ = nullptr;
    ColliderId id_;
    Collider* shape_ = nullptr;
    bool pending_ = false;  // waiting in the system's list to be (re)built
    std::uint64_t synced_version_ = 0;
    BodyPose written_;
    BodyDesc applied_;
    float applied_max_angular_ = -1.0f;
};

} // namespace lp
