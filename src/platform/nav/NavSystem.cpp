/*
 * Keeps one navigation mesh and one crowd in step with the loaded scene and the registered agents.
 * A scene load goes through rebuild and gather to build, and with or without walkable geometry it
 * ends in remake_crowd, which hands the agents to the new crowd or tells them they are off the
 * mesh. Agents added while a scene is loading are only listed, and wait for that scene's mesh.
 */
#include "platform/nav/NavSystem.h"

#include "platform/core/Log.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

#include <algorithm>

namespace lp {

LP_SUBSYSTEM(NavSystem);

NavSystem* NavSystem::current() { return Engine::exists() ? Engine::current().subsystem<NavSystem>() : nullptr; }

void NavSystem::gather(const Scene& scene, std::vector<glm::vec3>& verts, std::vector<std::uint32_t>& tris) {
    for (Collider* c : scene.find_all<Collider>()) {
        if (!c->walkable || c->is_trigger || c->entity().get_in_parents<RigidBody>()) continue;
        c->world_triangles(verts, tris);
    }
}

void NavSystem::on_scene_loaded(Scene&) {
    // Cleared before the rebuild, so an agent added from here on is placed at once instead of
    // waiting for a load that is already over.
    loading_ = false;
    rebuild();
}

bool NavSystem::rebuild() {
    std::vector<glm::vec3> verts;
    std::vector<std::uint32_t> tris;
    if (engine_) gather(engine_->scene(), verts, tris);
    if (tris.empty()) {
        // Menus and other scenes without walkable ground simply have no mesh.
        crowd_.reset();
        mesh_.clear();
        remake_crowd();
        return false;
    }
    return build(verts, tris);
}

bool NavSystem::build(const std::vector<glm::vec3>& verts, const std::vector<std::uint32_t>& tris) {
    // leave runs here and again in remake_crowd, so it must accept an agent that has already left.
    for (NavAgent* a : agents_) a->leave();
    crowd_.reset();  // the crowd must go before its mesh changes
    const bool ok = mesh_.build(verts, tris, settings);
    if (ok)
        log::info("navigation: mesh of {} polygons{}", mesh_.polygon_count(),
                  mesh_.loaded_from_cache() ? " (from the cache)" : "");
    remake_crowd();
    return ok;
}

void NavSystem::remake_crowd() {
    for (NavAgent* a : agents_) a->leave();
    crowd_.reset();
    if (mesh_.valid()) crowd_ = std::make_unique<NavCrowd>(mesh_, crowd_capacity);
    for (NavAgent* a : agents_) {
        if (crowd_) a->place(*crowd_);
        else a->report_off_mesh();
    }
}

void NavSystem::add(NavAgent& a) {
    a.system_ = this;
    agents_.push_back(&a);
    if (loading_) return;
    if (crowd_) a.place(*crowd_);
    else a.report_off_mesh();
}

void NavSystem::remove(NavAgent& a) {
    a.leave();
    agents_.erase(std::remove(agents_.begin(), agents_.end(), &a), agents_.end());
    a.system_ = nullptr;
}

void NavSystem::update(float dt) {
    if (!crowd_ || dt <= 0) return;
    // Indexing keeps working if a callback adds an agent and the vector reallocates; a range-for
    // would be left with dangling iterators.
    for (std::size_t i = 0; i < agents_.size(); ++i) agents_[i]->before_update(*crowd_);
    crowd_->update(dt);
    for (std::size_t i = 0; i < agents_.size(); ++i) agents_[i]->after_update(*crowd_, dt);
}

} // namespace lp
