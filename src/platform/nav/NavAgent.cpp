/*
 * Keeps an entity and its agent in the crowd in step. before_update carries outside moves and
 * changed fields into the crowd, and after_update brings the crowd's position and heading back to
 * the entity. Between them, written_ and written_version_ remember the agent's own last write,
 * which is how a move by something else is recognised, and applied_ holds the parameters last
 * taken over. Without a system, a valid id or a crowd, commands do nothing and queries return
 * neutral values.
 */
#include "platform/nav/NavAgent.h"

#include "platform/core/Log.h"
#include "platform/nav/NavSystem.h"

#include <cmath>

namespace lp {

LP_BEHAVIOUR(NavAgent, Behaviour) {
    c.field<&NavAgent::speed>("speed");
    c.field<&NavAgent::angular_speed>("angular_speed");
    c.field<&NavAgent::acceleration>("acceleration");
    c.field<&NavAgent::stopping_distance>("stopping_distance");
    c.field<&NavAgent::base_offset>("base_offset");
    c.field<&NavAgent::radius>("radius");
    c.field<&NavAgent::height>("height");
    c.op<&NavAgent::set_destination>("set_destination");
    c.op<&NavAgent::reset_path>("reset_path");
    c.op<&NavAgent::stop>("stop");
    c.op<&NavAgent::resume>("resume");
    c.op<&NavAgent::warp>("warp");
    c.op<&NavAgent::set_speed>("set_speed");
    c.op<&NavAgent::set_angular_speed>("set_angular_speed");
    c.op<&NavAgent::set_acceleration>("set_acceleration");
    c.op<&NavAgent::set_stopping_distance>("set_stopping_distance");
    c.op<&NavAgent::set_base_offset>("set_base_offset");
    c.op<&NavAgent::set_enabled>("set_enabled");
}

namespace {
bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
float finite_or(float v, float fallback) { return std::isfinite(v) ? v : fallback; }
} // namespace

NavCrowd* NavAgent::crowd() const { return system_ && id_.valid() ? system_->crowd() : nullptr; }

// Replaces NaN and infinite fields before the crowd sees them. Radius, height and acceleration
// fall back to their defaults, but speed falls back to 0, so such an agent stands still.
NavAgentParams NavAgent::params() const {
    NavAgentParams p;
    p.radius = finite_or(radius, 0.5f);
    p.height = finite_or(height, 2.0f);
    p.speed = finite_or(speed, 0.0f);
    p.acceleration = finite_or(acceleration, 8.0f);
    p.stopping_distance = finite_or(stopping_distance, 0.0f);
    return p;
}

void NavAgent::report_off_mesh() {
    // Logs only on the change from on the mesh to off it. The flag starts true, so a first placing
    // off the mesh is reported too.
    if (!was_on_mesh_) return;
    was_on_mesh_ = false;
    log::warn("navigation: NavAgent on {} is off the navigation mesh; it stays where it is", entity().path());
}

void NavAgent::place(NavCrowd& c) {
    // The crowd works with points on the mesh, the entity sits base_offset above: an entity at
    // height 2.5 with offset 0.5 joins at 2.
    const Vec3 at = entity().position() - math::up * finite_or(base_offset, 0.0f);
    applied_ = params();
    id_ = c.add_agent(at, applied_);
    written_ = entity().position();
    written_offset_ = base_offset;
    // 0 means nothing written yet: before_update skips its check for outside moves, and
    // after_update sets the position even if it looks unchanged.
    written_version_ = 0;  // snaps onto the mesh at the first update
    if (c.on_mesh(id_)) was_on_mesh_ = true;
    else report_off_mesh();
}

void NavAgent::leave() {
    if (system_ && system_->crowd() && id_.valid()) system_->crowd()->remove_agent(id_);
    id_ = {};
}

bool NavAgent::set_destination(Vec3 d) {
    if (!finite(d)) {
        log::warn("navigation: NavAgent on {} was sent to a non-finite destination; ignored", entity().path());
        return false;
    }
    NavCrowd* c = crowd();
    if (!c || !c->on_mesh(id_)) return false;
    if (applied_.stopping_distance != stopping_distance || applied_.speed != speed) {
        applied_ = params();
        c->set_speed(id_, applied_.speed);
        c->set_stopping_distance(id_, applied_.stopping_distance);
    }
    return c->set_destination(id_, d);
}

Vec3 NavAgent::destination() const {
    NavCrowd* c = crowd();
    return c ? c->destination(id_) : entity().position();
}

bool NavAgent::has_destination() const {
    NavCrowd* c = crowd();
    return c && c->has_destination(id_);
}

void NavAgent::reset_path() {
    if (NavCrowd* c = crowd()) c->reset_path(id_);
}

float NavAgent::remaining_distance() const {
    NavCrowd* c = crowd();
    // 0 is also the answer outside a crowd, so 0 alone does not prove arrival.
    return c ? c->remaining_distance(id_) : 0.0f;
}

bool NavAgent::path_pending() const {
    NavCrowd* c = crowd();
    return c && c->path_pending(id_);
}

bool NavAgent::on_mesh() const {
    NavCrowd* c = crowd();
    return is_active_and_enabled() && c && c->on_mesh(id_);
}

void NavAgent::stop() {
    if (NavCrowd* c = crowd()) c->stop(id_);
}

void NavAgent::resume() {
    if (NavCrowd* c = crowd()) c->resume(id_);
}

bool NavAgent::stopped() const {
    NavCrowd* c = crowd();
    return c && c->stopped(id_);
}

Vec3 NavAgent::velocity() const {
    NavCrowd* c = crowd();
    return c ? c->velocity(id_) : Vec3(0);
}

bool NavAgent::warp(Vec3 p) {
    NavCrowd* c = crowd();
    // Tested before the crowd pointer, so a bad position is logged even for an agent that is in no
    // crowd.
    if (!finite(p)) {
        log::warn("navigation: NavAgent on {} was warped to a non-finite place; ignored", entity().path());
        return false;
    }
    if (!c) return false;
    // On failure the entity is left where it was.
    if (!c->warp(id_, p)) {
        report_off_mesh();
        return false;
    }
    was_on_mesh_ = true;
    entity().set_position(c->position(id_) + math::up * base_offset);
    // Records this write as the agent's own, so the next before_update does not take it for an
    // outside move and warp again.
    written_ = entity().position();
    written_version_ = entity().transform_version();
    return true;
}

void NavAgent::before_update(NavCrowd& c) {
    if (!id_.valid()) return;
    Entity& e = entity();
    // Moved by something else since our last write: carry on from there.
    if (e.transform_version() != written_version_ && written_version_ != 0) {
        const Vec3 p = e.position();
        // A new version alone is not enough: a change that leaves the position where it was must
        // not warp the agent.
        if (math::distance(p, written_) > 1e-4f) {
            if (c.warp(id_, p - math::up * finite_or(base_offset, 0.0f))) was_on_mesh_ = true;
            else report_off_mesh();
            // Stored even when the warp failed. Off the mesh after_update returns early and the
            // version stays out of date, so without this the same spot would be tried again every
            // frame.
            written_ = p;
        }
    }
    // The cleaned values are compared, not the raw fields: NaN differs even from itself and would
    // count as a change every frame.
    const NavAgentParams p = params();
    if (p.speed != applied_.speed) c.set_speed(id_, p.speed);
    if (p.acceleration != applied_.acceleration) c.set_acceleration(id_, p.acceleration);
    if (p.stopping_distance != applied_.stopping_distance) c.set_stopping_distance(id_, p.stopping_distance);
    if (p.radius != applied_.radius) c.set_radius(id_, p.radius);
    applied_ = p;
}

void NavAgent::after_update(NavCrowd& c, float dt) {
    if (!id_.valid() || !c.on_mesh(id_)) return;
    Entity& e = entity();
    const float offset = finite_or(base_offset, 0.0f);
    const Vec3 target = c.position(id_) + math::up * offset;
    // Skipping an unchanged position leaves the transform of a standing agent untouched.
    if (written_version_ == 0 || target != written_ || offset != written_offset_) e.set_position(target);
    const Vec3 v = c.velocity(id_);
    const Vec3 flat{v.x, 0, v.z};
    // Only horizontal motion counts, so slopes do not tilt the agent, and below 0.05 units a
    // second it keeps its facing.
    if (angular_speed > 0 && math::length(flat) > 0.05f) {
        const Quat facing = math::look_rotation(flat, math::up, e.rotation());
        // At 120 degrees a second and a dt of 0.02 s this turns at most 2.4 degrees.
        e.set_rotation(math::rotate_towards(e.rotation(), facing, angular_speed * dt));
    }
    // Read back after both the move and the turn, so the stored version covers both.
    written_ = e.position();
    written_offset_ = offset;
    written_version_ = e.transform_version();
}

void NavAgent::on_enable() {
    if (auto* s = NavSystem::current()) s->add(*this);
}

void NavAgent::on_disable() {
    // Goes through the stored system_, so an agent that has no system is left alone.
    if (system_) system_->remove(*this);
}

} // namespace lp
