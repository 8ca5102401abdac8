#pragma once
// Walks its entity over the scene's navigation mesh (see NavSystem): enemies chasing
// the player, kids fleeing, a crowd scattering.
//
//  - set_destination computes the path at once: path_pending() is false right after
//    it and remaining_distance() is valid in the same frame. A destination off the
//    mesh goes to the nearest mesh point within the search box; NaN or infinite ones
//    are ignored with a log line naming the entity.
//  - The agent writes its entity's position (mesh point + base_offset up) after the
//    frame's every-frame calls, and only when it moved it, and turns the entity
//    toward its motion by angular_speed degrees a second (0: never turns it).
//  - Anything else that moves the entity wins: a tween, a teleport, or the entity's
//    RigidBody after an impulse. The agent picks up from wherever the entity is on
//    the next frame, keeping its destination.
//  - Disabled (or deactivated), it leaves the crowd and forgets its destination; on
//    enabling again it starts from the entity's place.
//  - Placed off the mesh it stays put with on_mesh() false (log line naming it);
//    warp() onto the mesh brings it back.
#include "platform/core/Behaviour.h"
#include "platform/nav/NavCrowd.h"

namespace lp {

class NavSystem;

class NavAgent : public Behaviour {
public:
    float speed = 3.5f;
    float angular_speed = 120.0f;  // degrees per second
    float acceleration = 8.0f;
    float stopping_distance = 0.0f;
    float base_offset = 0.0f;
    float radius = 0.5f;
    float height = 2.0f;

    bool set_destination(Vec3 destination);
    Vec3 destination() const;
    bool has_destination() const;
    void reset_path();
    float remaining_distance() const;
    bool path_pending() const;
    bool on_mesh() const;
    void stop();
    void resume();
    bool stopped() const;
    bool warp(Vec3 position);
    Vec3 velocity() const;

    void set_speed(float s) { speed = s; }
    void set_angular_speed(float s) { angular_speed = s; }
    void set_acceleration(float a) { acceleration = a; }
    void set_stopping_distance(float d) { stopping_distance = d; }
    void set_base_offset(float o) { base_offset = o; }

    NavAgentId id() const { return id_; }

    void on_enable() override;
    void on_disable() override;

private:
    friend class NavSystem;
    NavCrowd* crowd() const;
    NavAgentParams params() const;
    // Joins the crowd at the entity's place.
    void place(NavCrowd& crowd);
    void leave();
    void before_update(NavCrowd& crowd);
    void after_update(NavCrowd& crowd, float dt);
    void report_off_mesh();

    NavSystem* system_ = nullptr;
    NavAgentId id_;
    NavAgentParams applied_;
    Vec3 written_{0};
    float written_offset_ = 0;
    std::uint64_t written_version_ = 0;
    bool was_on_mesh_ = true;
};

} // namespace lp
