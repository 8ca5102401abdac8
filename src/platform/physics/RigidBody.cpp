/*
 * Holds a rigid body's authored settings and forwards motion calls to the world collider named by
 * id_. Settings exist twice, in the public fields and in the applied copies last sent to the
 * world, and sync_settings sends only the differences. Motion calls go through ready(), which
 * first asks the system to build what is waiting, so they need not wait for a step. While there is
 * no valid id, setting calls change just the fields, motion calls are dropped, and getters answer
 * zero or the entity's own pose.
 */
#include "platform/physics/RigidBody.h"

#include "platform/core/Log.h"
#include "platform/physics/PhysicsSystem.h"

#include <cmath>

namespace lp {

// The strings are independent of the C++ names, so renaming a member leaves its registered name
// unchanged.
LP_BEHAVIOUR(RigidBody, Behaviour) {
    c.field<&RigidBody::mass>("mass");
    c.field<&RigidBody::drag>("drag");
    c.field<&RigidBody::angular_drag>("angular_drag");
    c.field<&RigidBody::use_gravity>("use_gravity");
    c.field<&RigidBody::freeze_position_x>("freeze_position_x");
    c.field<&RigidBody::freeze_position_y>("freeze_position_y");
    c.field<&RigidBody::freeze_position_z>("freeze_position_z");
    c.field<&RigidBody::freeze_rotation_x>("freeze_rotation_x");
    c.field<&RigidBody::freeze_rotation_y>("freeze_rotation_y");
    c.field<&RigidBody::freeze_rotation_z>("freeze_rotation_z");
    c.field<&RigidBody::max_angular_speed>("max_angular_speed");
    c.op<&RigidBody::set_velocity>("set_velocity");
    c.op<&RigidBody::set_angular_velocity>("set_angular_velocity");
    c.op<&RigidBody::add_force>("add_force");
    c.op<&RigidBody::add_impulse>("add_impulse");
    c.op<&RigidBody::add_torque>("add_torque");
    c.op<&RigidBody::move_position>("move_position");
    c.op<&RigidBody::set_mass>("set_mass");
    c.op<&RigidBody::set_drag>("set_drag");
    c.op<&RigidBody::set_angular_drag>("set_angular_drag");
    c.op<&RigidBody::set_use_gravity>("set_use_gravity");
    c.op<&RigidBody::set_max_angular_speed>("set_max_angular_speed");
    c.op<&RigidBody::freeze_all>("freeze_all");
    c.op<&RigidBody::unfreeze>("unfreeze");
    c.op<&RigidBody::freeze_rotation>("freeze_rotation");
}

namespace {
bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
} // namespace

// The bad value stays in the field, so each call with it logs again; callers must not poll this.
float RigidBody::checked_mass() const {
    if (std::isfinite(mass) && mass > 0.0f) return mass;
    log::warn("physics: RigidBody on {} has mass {}; using 1", entity().path(), mass);
    return 1.0f;
}

// The spin limit is not part of BodyDesc; sync_settings tracks and sends it separately.
BodyDesc RigidBody::desc() const {
    BodyDesc d;
    d.mass = checked_mass();
    d.linear_drag = drag;
    d.angular_drag = angular_drag;
    d.gravity = use_gravity;
    d.freeze_axes = freeze_axes();
    return d;
}

std::uint8_t RigidBody::freeze_axes() const {
    std::uint8_t f = freeze::none;
    if (freeze_position_x) f |= freeze::position_x;
    if (freeze_position_y) f |= freeze::position_y;
    if (freeze_position_z) f |= freeze::position_z;
    if (freeze_rotation_x) f |= freeze::rotation_x;
    if (freeze_rotation_y) f |= freeze::rotation_y;
    if (freeze_rotation_z) f |= freeze::rotation_z;
    return f;
}

// Fields written directly (scene scripts, inspectors) reach the world here, before
// each step; the setters below apply at once.
void RigidBody::sync_settings() {
    // Without a body the applied copies must stay untouched, or a later comparison would take an
    // unsent value for sent.
    if (!system_ || !id_.valid()) return;
    PhysicsWorld& w = system_->world();
    if (mass != applied_.mass) {
        applied_.mass = mass;  // remembered as asked, so a bad value is reported once
        w.set_mass(id_, checked_mass());
    }
    // The assignment inside the call records the value as it is sent, so the next sync finds no
    // difference and leaves the world alone.
    if (drag != applied_.linear_drag) w.set_drag(id_, applied_.linear_drag = drag);
    if (angular_drag != applied_.angular_drag) w.set_angular_drag(id_, applied_.angular_drag = angular_drag);
    if (use_gravity != applied_.gravity) w.set_gravity_enabled(id_, applied_.gravity = use_gravity);
    if (freeze_axes() != applied_.freeze_axes) w.set_freeze(id_, applied_.freeze_axes = freeze_axes());
    if (max_angular_speed != applied_max_angular_)
        w.set_max_angular_speed(id_, applied_max_angular_ = max_angular_speed);
}

// Const, yet build_pending may fill id_ through the system. The id can still be invalid
// afterwards, so callers test it. They then use system_ without a null test, which means id_ may
// be valid only while system_ is set.
ColliderId RigidBody::ready() const {
    if (system_ && !id_.valid()) system_->build_pending();
    return id_;
}

Vec3 RigidBody::velocity() const { return ready().valid() ? system_->world().velocity(id_) : Vec3(0); }

void RigidBody::set_velocity(Vec3 v) {
    if (!finite(v)) return log::warn("physics: velocity for {} is not finite; ignored", entity().path());
    if (ready().valid()) system_->world().set_velocity(id_, v);
}

Vec3 RigidBody::angular_velocity() const {
    return ready().valid() ? system_->world().angular_velocity(id_) : Vec3(0);
}

void RigidBody::set_angular_velocity(Vec3 w) {
    if (!finite(w)) return log::warn("physics: angular velocity for {} is not finite; ignored", entity().path());
    if (ready().valid()) system_->world().set_angular_velocity(id_, w);
}

void RigidBody::add_force(Vec3 f) {
    if (!finite(f)) return log::warn("physics: force on {} is not finite; ignored", entity().path());
    if (ready().valid()) system_->world().add_force(id_, f);
}

// The velocity changes at once by impulse / mass, so the world's mass must be current first: with
// mass just raised from 1 to 2, an impulse of 10 adds 5, not 10. Forces wait for the step and need
// no sync here.
void RigidBody::add_impulse(Vec3 j) {
    if (!finite(j)) return log::warn("physics: impulse on {} is not finite; ignored", entity().path());
    if (!ready().valid()) return;
    sync_settings();  // a mass set just before counts
    system_->world().add_impulse(id_, j);
}

void RigidBody::add_torque(Vec3 t) {
    if (!finite(t)) return log::warn("physics: torque on {} is not finite; ignored", entity().path());
    if (ready().valid()) system_->world().add_torque(id_, t);
}

void RigidBody::move_rotation(Quat r) {
    const float len = glm::length(glm::vec4(r.x, r.y, r.z, r.w));
    // One non-finite component makes the length non-finite, and a length near zero cannot be
    // normalized. Other lengths are accepted: (0, 0, 0, 2) becomes (0, 0, 0, 1).
    if (!std::isfinite(len) || len < 1e-6f)
        return log::warn("physics: rotation for {} is not usable; ignored", entity().path());
    if (ready().valid()) system_->world().move_rotation(id_, glm::normalize(r));
}

void RigidBody::move_position(Vec3 p) {
    if (!finite(p)) return log::warn("physics: position for {} is not finite; ignored", entity().path());
    // set_pose replaces the whole pose, so the world's current rotation is read back and passed
    // along to keep the body's heading.
    if (ready().valid()) system_->world().set_pose(id_, {p, system_->world().pose(id_).rotation});
}

// The world pose comes first because after a move it is ahead of the entity's transform until the
// next step has written it back.
Vec3 RigidBody::position() const { return ready().valid() ? system_->world().pose(id_).position : entity().position(); }
Quat RigidBody::rotation() const { return ready().valid() ? system_->world().pose(id_).rotation : entity().rotation(); }
bool RigidBody::sleeping() const { return ready().valid() && system_->world().sleeping(id_); }

void RigidBody::set_mass(float m) {
    mass = m;
    sync_settings();
}
void RigidBody::set_drag(float d) {
    drag = d;
    sync_settings();
}
void RigidBody::set_angular_drag(float d) {
    angular_drag = d;
    sync_settings();
}
void RigidBody::set_use_gravity(bool on) {
    use_gravity = on;
    sync_settings();
}
void RigidBody::set_max_angular_speed(float r) {
    max_angular_speed = r;
    sync_settings();
}

// With a body the world's answer counts, including its default. Without one, a limit of 3 gives 3
// and -1 gives the standard 7.
float RigidBody::effective_max_angular_speed() const {
    if (ready().valid()) return system_->world().max_angular_speed(id_);
    return max_angular_speed >= 0 ? max_angular_speed : PhysicsWorld::standard_max_angular_speed;
}

// All six flags are written before the single sync, so the world receives the complete new set and
// never a half-changed one.
void RigidBody::set_freeze(std::uint8_t axes) {
    freeze_position_x = axes & freeze::position_x;
    freeze_position_y = axes & freeze::position_y;
    freeze_position_z = axes & freeze::position_z;
    freeze_rotation_x = axes & freeze::rotation_x;
    freeze_rotation_y = axes & freeze::rotation_y;
    freeze_rotation_z = axes & freeze::rotation_z;
    sync_settings();
}

void RigidBody::on_create() {
    if (auto* s = PhysicsSystem::current()) s->add(*this);
}

// Enabling and disabling make the same call: set_live gets no direction, just the component to
// bring up to date.
void RigidBody::on_enable() {
    if (system_) system_->set_live(*this);
}

void RigidBody::on_disable() {
    if (system_) system_->set_live(*this);
}

void RigidBody::on_destroy() {
    if (system_) system_->remove(*this);
}

} // namespace lp
