#pragma once
// Base of the box, sphere, capsule and mesh colliders: the part of a stall, a player
// or a dart that touches things. The physics system keeps one world collider per
// component, placed from the entity's transform (scale included) and on the entity's
// layer.
//
// Which body a collider belongs to:
//  - On an entity with a RigidBody, the first collider on that entity (solid ones
//    before triggers) is the body's own shape and moves with it (a mesh collider
//    there becomes a box around the mesh).
//  - Every other collider on that entity or on its children follows the body: it is
//    placed from its transform after each step, like a collider moved by a tween, and
//    never pushes its own body.
//  - Everything else is static, though a transform write (teleport, tween, parent
//    moving) still moves it and makes trigger events.
//
// Contacts go to the behaviours on the collider's own entity. Disabling the component
// (set_enabled(false), or "enabled": false in a scene file) takes it out of the world
// at once; pairs it was in end with an exit straight away.
#include "platform/core/Behaviour.h"
#include "platform/physics/PhysicsTypes.h"

#include <array>
#include <cstdint>
#include <vector>

namespace lp {

class PhysicsSystem;
class RigidBody;

class Collider : public Behaviour {
public:
    bool is_trigger = false;
    // Part of the level the navigation mesh is carved from (static colliders only):
    // floors become walkable, walls and blocks are walked around.
    bool walkable = false;
    float dynamic_friction = 0.6f;  // the frictions of two touching colliders multiply
    Vec3 center{0};
    // Read from scene files and kept in step with the component's enabled state.
    bool start_enabled = true;

    void set_trigger(bool on) { is_trigger = on; }
    void set_dynamic_friction(float f) { dynamic_friction = f; }
    void set_center(Vec3 c) { center = c; }

    // The body this collider is the shape of or follows; nullptr for a static one.
    RigidBody* attached_body() const;
    // The world collider (empty until the physics system has placed it).
    ColliderId world_id() const { return id_; }

    // The shape in the entity's own frame, with sizes already multiplied by `scale`.
    // Bad sizes are reported (naming the entity) and replaced by the documented minimum.
    virtual void describe(ColliderDesc& desc, const Vec3& scale) const = 0;
    // What the shape depends on, compared after each step to notice run-time changes.
    virtual std::array<float, 8> shape_key() const = 0;
    // The shape as world-space triangles (for the navigation mesh and debug views).
    virtual void world_triangles(std::vector<glm::vec3>& verts, std::vector<std::uint32_t>& tris) const;

    void on_create() override;
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

protected:
    // A positive, finite size or the minimum, with a log line naming the entity.
    float checked_size(float value, const char* what) const;

private:
    friend class PhysicsSystem;
    PhysicsSystem* system_ = nullptr;
    ColliderId id_;
    RigidBody* body_ = nullptr;     // this collider is the shape of body_
    RigidBody* follows_ = nullptr;  // this collider rides along with follows_
    std::uint64_t synced_version_ = 0;
    Vec3 synced_scale_{1};
    std::array<float, 8> synced_key_{};
    int synced_layer_ = 0;
    bool synced_trigger_ = false;
    float synced_friction_ = 0.6f;
    bool pending_ = false;  // waiting in the system's list to be (re)built
};

} // namespace lp
