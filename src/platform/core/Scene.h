#pragma once
// The live tree of entities: creation, activation, the behaviour lifecycle, the
// per-frame dispatch lists, searches, spawning and (deferred) destruction.
//
// Lifecycle decisions, fixed here once:
// - A behaviour is created when its entity is first active in the hierarchy. When a
//   scene loads or a subtree becomes active, every behaviour of it is created first
//   (in scene order, depth first), then all are enabled, so an enabled call can reach
//   any singleton registered at creation.
// - First-frame calls come before a behaviour's first physics-step or every-frame call.
// - Calls among behaviours go in creation order, which is scene order for a loaded
//   scene; behaviours made later (spawns) come after.
// - "Active only" searches return behaviours that are active and enabled; a behaviour
//   leaves them before its own disabled call. Entities already marked for destruction
//   are never returned. Finding by name includes inactive entities; by tag does not.
#include "platform/core/Behaviour.h"
#include "platform/core/Entity.h"
#include "platform/core/Reflect.h"

#include <memory>
#include <string>
#include <vector>

namespace lp {

// A template: a subtree in JSON (a file under assets/templates/ or an entity of a
// scene file), kept so that copies can be made of it.
struct TemplateSource {
    std::shared_ptr<const json> document;
    const json* node = nullptr;
    std::string file;
    std::string json_path;
};

class Scene {
public:
    Scene();
    ~Scene();

    const std::string& name() const { return name_; }
    void set_name(std::string n) { name_ = std::move(n); }

    // ---- entities
    Entity* create_entity(std::string name, Entity* parent = nullptr);
    const std::vector<Entity*>& roots() const { return roots_; }
    // Marks the entity (with its subtree) for destruction at the end of the frame,
    // or after `delay` seconds of scaled time.
    void destroy(Entity* e, float delay = 0);
    // Keeps a root entity (and its subtree) alive across scene loads.
    void make_persistent(Entity* e);
    std::size_t entity_count() const { return entity_count_; }

    // ---- searches (scene order, depth first)
    Entity* find_by_name(std::string_view name) const;
    Entity* find_by_tag(std::string_view tag) const;
    std::vector<Entity*> find_all_by_tag(std::string_view tag) const;
    // "/A/B" or "A/B" from the roots.
    Entity* find_path(std::string_view path) const;
    template <class T> std::vector<T*> find_all(bool include_inactive = false) const;
    template <class T> T* find_first(bool include_inactive = false) const;
    std::vector<Behaviour*> find_all(const ClassInfo* cls, bool include_inactive = false) const;
    void visit(const std::function<void(Entity*)>& fn, bool include_inactive = true) const;

    // ---- templates
    // Copies a template. The copy's behaviours are created inside this call when the
    // copy is active. keep_world: the given position/rotation are world values (true)
    // or local values under the parent (false).
    Entity* spawn(const TemplateSource& t, const Vec3& position, const Quat& rotation, Entity* parent = nullptr,
                  bool keep_world = true);
    Entity* spawn(const TemplateSource& t, Entity* parent = nullptr);  // at the template's own placement
    Entity* spawn(const Entity& original, const Vec3& position, const Quat& rotation, Entity* parent = nullptr,
                  bool keep_world = true);

    // ---- lifecycle plumbing (engine and loader)
    // Adopts entities read by the loader (not yet live) as new roots and starts them.
    void adopt_roots(const std::vector<Entity*>& new_roots);
    void dispatch_starts();
    void dispatch_update();
    void dispatch_late_update();
    void dispatch_fixed_update();
    void tick_delayed_destroys(float scaled_dt);
    void flush_destroyed();
    // Tears down every non-persistent entity (disabled, then destroyed).
    void clear(bool keep_persistent);

    // Entities made by the loader outside the live tree (staging).
    Entity* make_detached(std::string name);
    void attach_child(Entity* parent, Entity* child);
    void delete_detached(Entity* root);

private:
    friend class Entity;
    friend class Behaviour;

    // Re-reads the active-in-hierarchy state of e and its subtree and runs the lifecycle calls it changes.
    void on_entity_activation(Entity* e);
    void start_lifecycle(Entity* root);
    void create_then_enable(const std::vector<Entity*>& entities);
    void collect_subtree(Entity* e, std::vector<Entity*>& out) const;
    void enable_behaviour(Behaviour* b);
    void disable_behaviour(Behaviour* b);
    void register_behaviour(Behaviour* b);
    void delete_entity_tree(Entity* e);
    void remove_root(Entity* e);
    void set_attached(Entity* e, bool on);

    std::string name_;
    std::vector<Entity*> roots_;
    std::size_t entity_count_ = 0;
    std::vector<Behaviour*> update_list_, late_list_, fixed_list_, start_queue_;
    std::vector<Entity*> destroy_queue_;
    struct Delayed {
        Ref<Entity> entity;
        float remaining;
    };
    std::vector<Delayed> delayed_;
    bool lists_dirty_ = false;
};

template <class T> std::vector<T*> Scene::find_all(bool include_inactive) const {
    std::vector<T*> out;
    visit(
        [&](Entity* e) {
            if (e->pending_destroy()) return;
            for (T* t : e->get_all<T>())
                if (include_inactive || t->is_active_and_enabled()) out.push_back(t);
        },
        include_inactive);
    return out;
}

template <class T> T* Scene::find_first(bool include_inactive) const {
    T* found = nullptr;
    visit(
        [&](Entity* e) {
            if (found || e->pending_destroy()) return;
            for (T* t : e->get_all<T>())
                if (include_inactive || t->is_active_and_enabled()) {
                    found = t;
                    return;
                }
        },
        include_inactive);
    return found;
}

} // namespace lp
