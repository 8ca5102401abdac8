#pragma once
// The navigation mesh of the loaded scene and the crowd of agents walking on it.
//
// When a scene loads, the mesh is carved from every static collider marked
// `walkable` (no RigidBody on it or above it): floors become walkable, walls and
// blocks are walked around, the tops of low blocks may be stepped onto. Built meshes
// are cached on disk by a hash of that geometry, so a second load of the same scene
// skips the build. A scene with no walkable colliders, or one whose mesh cannot be
// built, has no mesh: its agents are off the mesh (log line).
//
// Agents update once a frame, after the frame's every-frame calls and tweens.
#include "platform/core/Engine.h"
#include "platform/nav/NavBuildSettings.h"
#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavMesh.h"

#include <memory>
#include <vector>

namespace lp {

class NavAgent;

class NavSystem : public Subsystem {
public:
    static constexpr int crowd_capacity = 512;

    int order() const override { return 100; }  // after the tweens of the frame
    void on_engine_start(Engine& engine) override { engine_ = &engine; }
    void on_scene_unloading(Scene&) override { loading_ = true; }
    void on_scene_loaded(Scene& scene) override;
    void after_update(const Time& time) override { update(time.delta); }

    static NavSystem* current();

    // Carves the mesh from the current scene's walkable colliders (what a scene load
    // does); false when there is no mesh afterwards.
    bool rebuild();
    // Or from triangles given directly.
    bool build(const std::vector<glm::vec3>& verts, const std::vector<std::uint32_t>& tris);
    // The walkable geometry of a scene, in world space.
    static void gather(const Scene& scene, std::vector<glm::vec3>& verts, std::vector<std::uint32_t>& tris);

    const NavMesh& mesh() const { return mesh_; }
    NavCrowd* crowd() const { return crowd_.get(); }
    NavBuildSettings settings;

    void update(float dt);

    void add(NavAgent& a);
    void remove(NavAgent& a);

private:
    void remake_crowd();

    Engine* engine_ = nullptr;
    NavMesh mesh_;
    std::unique_ptr<NavCrowd> crowd_;
    std::vector<NavAgent*> agents_;
    bool loading_ = false;  // agents of a scene being read wait for its mesh
};

} // namespace lp
