/*
 * Owns the entity tree through raw pointers and drives behaviours from creation to destruction.
 * Changes of activation funnel into create_then_enable, which registers behaviours in the dispatch
 * lists and queues their first-frame call; the dispatch functions then walk those lists by index,
 * since calls may add to them. Destruction is split: destroy only marks and queues, and
 * flush_destroyed later makes the calls, purges the lists and frees memory. Spawned and loaded
 * entities are first built detached, then linked, marked attached and started, in that order.
 */
#include "platform/core/Scene.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneFile.h"

#include <algorithm>

namespace lp {

Scene::Scene() = default;

Scene::~Scene() {
    // The engine tears down with clear(false); whatever is left is freed without calls.
    for (Entity* r : roots_) delete_entity_tree(r);
    roots_.clear();
}

// The new entity is counted at once but is neither a root nor attached. The caller must link and
// start it, or hand it to delete_detached, which lowers the count again.
Entity* Scene::make_detached(std::string name) {
    auto* e = new Entity();
    e->name_ = std::move(name);
    e->scene_ = this;
    ++entity_count_;
    return e;
}

// Only links the two; active state and lifecycle are left to the caller, as spawn does with
// set_attached and start_lifecycle.
void Scene::attach_child(Entity* parent, Entity* child) {
    child->parent_ = parent;
    parent->children_.push_back(child);
}

void Scene::delete_detached(Entity* root) { delete_entity_tree(root); }

Entity* Scene::create_entity(std::string name, Entity* parent) {
    Entity* e = make_detached(std::move(name));
    set_attached(e, true);
    if (parent) {
        e->parent_ = parent;
        parent->children_.push_back(e);
        // A new entity has no behaviours yet, so setting the flag directly skips no lifecycle
        // call.
        e->active_in_hierarchy_ = parent->active_in_hierarchy_ && e->active_self_;
    } else {
        roots_.push_back(e);
        e->active_in_hierarchy_ = e->active_self_;
    }
    return e;
}

void Scene::set_attached(Entity* e, bool on) {
    e->attached_ = on;
    for (Entity* c : e->children_) set_attached(c, on);
}

void Scene::remove_root(Entity* e) { roots_.erase(std::remove(roots_.begin(), roots_.end(), e), roots_.end()); }

void Scene::register_behaviour(Behaviour* b) {
    const ClassInfo* cls = b->class_;
    // A behaviour without class information is entered in every list.
    std::uint32_t hooks = cls ? cls->hooks : (hook_update | hook_late_update | hook_fixed_update | hook_start);
    if (hooks & hook_update) update_list_.push_back(b);
    if (hooks & hook_late_update) late_list_.push_back(b);
    if (hooks & hook_fixed_update) fixed_list_.push_back(b);
    // With no first-frame hook it counts as started from the outset; otherwise run_list would hold
    // it back, waiting for a call that is never queued.
    if (!(hooks & hook_start)) b->started_ = true;
}

void Scene::collect_subtree(Entity* e, std::vector<Entity*>& out) const {
    out.push_back(e);
    for (Entity* c : e->children_) collect_subtree(c, out);
}

void Scene::enable_behaviour(Behaviour* b) {
    // Repeated calls end here, so on_enable runs once per change to live.
    if (b->live_ || b->destroyed_ || !b->enabled_ || !b->entity_->active_in_hierarchy_) return;
    b->live_ = true;
    // start_queued_ prevents a second entry when a behaviour is disabled and enabled again before
    // dispatch_starts has run.
    if (!b->started_ && !b->start_queued_) {
        b->start_queued_ = true;
        start_queue_.push_back(b);
    }
    b->on_enable();
}

void Scene::disable_behaviour(Behaviour* b) {
    if (!b->live_) return;
    b->live_ = false;  // leaves active-only searches before its own call
    if (Engine::exists()) Engine::current().sequences().stop_all(b);
    b->on_disable();
}

// An entity's active-in-hierarchy state changes (it or an ancestor was switched, or it
// moved under another parent). Creation for the whole subtree comes before enabling.
void Scene::on_entity_activation(Entity* e) {
    std::vector<Entity*> sub;
    auto collect = [&](auto& self, Entity* x, bool parent_active) -> void {
        bool now = parent_active && x->active_self_;
        // Example: when e is switched on and a child has active_self_ false, the child stays
        // inactive, so its branch is neither walked nor collected.
        if (now == x->active_in_hierarchy_) return;  // unchanged below here
        x->active_in_hierarchy_ = now;
        sub.push_back(x);
        for (Entity* c : x->children_) self(self, c, now);
    };
    bool parent_active = e->parent_ ? e->parent_->active_in_hierarchy_ : true;
    collect(collect, e, parent_active);
    if (sub.empty()) return;
    // The first entry speaks for all: under an entity turning on only inactive ones can change,
    // and under one turning off only active ones.
    if (sub.front()->active_in_hierarchy_) {
        create_then_enable(sub);
    } else {
        for (Entity* x : sub)
            for (std::size_t i = 0; i < x->components_.size(); ++i) disable_behaviour(x->components_[i].get());
    }
}

// Creation for every behaviour of these entities first, then enabling: an enabled call
// may reach a singleton registered at creation anywhere among them. Calls made on the
// way may switch entities off again; those are skipped.
void Scene::create_then_enable(const std::vector<Entity*>& entities) {
    for (Entity* x : entities)
        for (std::size_t i = 0; i < x->components_.size(); ++i) {
            // Components are reached by index and the size is read again each time, because a call
            // may add a component and move the vector's storage.
            Behaviour* b = x->components_[i].get();
            // Creation happens once per behaviour; a later reactivation goes straight to the
            // enabling loop. It does not depend on enabled_, so a disabled behaviour on an active
            // entity is created too.
            if (b->created_ || b->destroyed_) continue;
            register_behaviour(b);
            // Set before the call, so that an activation triggered from inside on_create does not
            // create it a second time.
            b->created_ = true;
            b->on_create();
        }
    for (Entity* x : entities)
        for (std::size_t i = 0; i < x->components_.size(); ++i) {
            Behaviour* b = x->components_[i].get();
            if (b->created_ && x->active_in_hierarchy_) enable_behaviour(b);
        }
}

void Scene::start_lifecycle(Entity* root) {
    root->active_in_hierarchy_ = false;
    std::vector<Entity*> all;
    collect_subtree(root, all);
    // on_entity_activation acts only on flags that change, so they all start as false. If the root
    // itself is switched off, nothing changes and its behaviours wait until it is first activated.
    for (Entity* x : all) x->active_in_hierarchy_ = false;
    on_entity_activation(root);
}

void Scene::adopt_roots(const std::vector<Entity*>& new_roots) {
    // Make the whole set live first, then create every behaviour, then enable them
    // all: an enabled call may reach a singleton on any of the new roots.
    std::vector<Entity*> activated;
    for (Entity* r : new_roots) {
        r->parent_ = nullptr;
        roots_.push_back(r);
        set_attached(r, true);
        std::vector<Entity*> all;
        collect_subtree(r, all);
        for (Entity* x : all) x->active_in_hierarchy_ = false;
        // Walks inactive branches as well, giving each entity its flag, but collects only the
        // active ones. For roots A (with child A1) and B the order is A, A1, B, which becomes the
        // creation and dispatch order.
        auto mark = [&](auto& self, Entity* x, bool parent_active) -> void {
            bool now = parent_active && x->active_self_;
            x->active_in_hierarchy_ = now;
            if (now) activated.push_back(x);
            for (Entity* c : x->children_) self(self, c, now);
        };
        mark(mark, r, true);
    }
    create_then_enable(activated);
}

// ---- dispatch ------------------------------------------------------------------

void Scene::dispatch_starts() {
    // A first-frame call may enable more behaviours: they join this pass.
    for (std::size_t i = 0; i < start_queue_.size(); ++i) {
        Behaviour* b = start_queue_[i];
        if (!b) continue;
        // Disabling does not take a behaviour out of the queue; it is dropped here instead.
        // Clearing start_queued_ lets enable_behaviour queue it again, even within this pass.
        if (b->destroyed_ || !b->live_) {
            b->start_queued_ = false;  // starts when it is next enabled
            continue;
        }
        b->started_ = true;
        b->start_queued_ = false;
        b->on_start();
    }
    start_queue_.clear();
}

namespace {
template <class F> void run_list(std::vector<Behaviour*>& list, F call) {
    // The count is fixed before the first call. With 5 entries and an update that spawns 2 more,
    // this pass stops after 5 and the new ones are first considered in the next pass.
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = list[i];
        // Checked just before each call, since an earlier one may have disabled b. A behaviour
        // still waiting for its first-frame call is passed over.
        if (b && b->is_active_and_enabled() && b->started()) call(b);
    }
}
} // namespace

void Scene::dispatch_update() {
    run_list(update_list_, [](Behaviour* b) { b->on_update(); });
}
void Scene::dispatch_late_update() {
    run_list(late_list_, [](Behaviour* b) { b->on_late_update(); });
}
void Scene::dispatch_fixed_update() {
    run_list(fixed_list_, [](Behaviour* b) { b->on_fixed_update(); });
}

// ---- destruction ---------------------------------------------------------------

void Scene::destroy(Entity* e, float delay) {
    if (!e || e->pending_destroy_) return;
    if (delay > 0) {
        // The entity is not marked yet, so searches still find it and an immediate destroy still
        // works. The Ref lets tick_delayed_destroys notice that it has gone in the meantime.
        delayed_.push_back({Ref<Entity>(e), delay});
        return;
    }
    e->pending_destroy_ = true;
    destroy_queue_.push_back(e);
}

void Scene::tick_delayed_destroys(float dt) {
    if (delayed_.empty()) return;
    for (auto& d : delayed_) {
        d.remaining -= dt;
        // With 0.05 left and a dt of 0.1 the remainder is -0.05, so destroy is called without a
        // delay and the entity waits for the next flush_destroyed.
        if (d.remaining <= 0 && d.entity) destroy(d.entity.get());
    }
    delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(),
                                  [](const Delayed& d) { return d.remaining <= 0 || !d.entity; }),
                   delayed_.end());
}

void Scene::make_persistent(Entity* e) {
    if (!e) return;
    // clear checks the flag on roots only, so the entity has to become a root for it to count.
    if (e->parent_) e->set_parent(nullptr, true);
    e->persistent_ = true;
}

void Scene::delete_entity_tree(Entity* e) {
    for (Entity* c : e->children_) delete_entity_tree(c);
    e->children_.clear();
    for (auto& b : e->components_) b->destroyed_ = true;
    --entity_count_;
    delete e;
}

void Scene::flush_destroyed() {
    // A destroyed/disabled call may destroy more: loop until the queue stays empty.
    while (!destroy_queue_.empty()) {
        std::vector<Entity*> batch;
        // Swapping leaves the queue empty, so entities destroyed by the calls below form the next
        // batch.
        batch.swap(destroy_queue_);
        std::vector<Entity*> doomed;
        for (Entity* e : batch) {
            // Skip entities whose ancestor is in the batch: the ancestor takes them along.
            bool covered = false;
            // If a parent and its child are both in the batch, only the parent is doomed; deleting
            // the child separately would free it twice.
            for (Entity* p = e->parent_; p; p = p->parent_)
                if (p->pending_destroy_ && std::find(batch.begin(), batch.end(), p) != batch.end()) covered = true;
            if (!covered) doomed.push_back(e);
        }
        for (Entity* e : doomed) {
            std::vector<Entity*> sub;
            collect_subtree(e, sub);
            // Marked before any call is made, so searches skip the subtree and a destroy on one of
            // its entities returns at once.
            for (Entity* x : sub) x->pending_destroy_ = true;
            // The whole subtree is disabled before any on_destroy runs.
            for (Entity* x : sub)
                for (std::size_t i = 0; i < x->components_.size(); ++i) disable_behaviour(x->components_[i].get());
            for (Entity* x : sub) x->active_in_hierarchy_ = false;
            for (Entity* x : sub)
                for (std::size_t i = 0; i < x->components_.size(); ++i) {
                    Behaviour* b = x->components_[i].get();
                    // A behaviour that was never created gets no on_destroy, only the flag that
                    // removes it from the lists.
                    if (b->created_ && !b->destroyed_) {
                        b->destroyed_ = true;
                        b->on_destroy();
                    }
                    b->destroyed_ = true;
                }
        }
        // Drop them from the dispatch lists, then free.
        auto dead = [](Behaviour* b) { return b && b->destroyed_; };
        // The lists hold plain pointers and the test reads the behaviour itself, so this must come
        // before the deletes.
        for (auto* list : {&update_list_, &late_list_, &fixed_list_, &start_queue_})
            list->erase(std::remove_if(list->begin(), list->end(), dead), list->end());
        for (Entity* e : doomed) {
            // Unlinked from its parent or the roots first, so the live tree keeps no pointer to
            // freed memory.
            if (e->parent_) {
                auto& sib = e->parent_->children_;
                sib.erase(std::remove(sib.begin(), sib.end(), e), sib.end());
            } else {
                remove_root(e);
            }
            delete_entity_tree(e);
        }
    }
}

void Scene::clear(bool keep_persistent) {
    for (Entity* r : roots_)
        if (!(keep_persistent && r->persistent_)) destroy(r);
    flush_destroyed();
    delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(), [](const Delayed& d) { return !d.entity; }),
                   delayed_.end());
}

// ---- searches ------------------------------------------------------------------

void Scene::visit(const std::function<void(Entity*)>& fn, bool include_inactive) const {
    auto walk = [&](auto& self, Entity* e) -> void {
        // Leaving out inactive entities prunes their whole subtree. The walk has no early exit, so
        // the single-result searches test `found` themselves to keep the first match.
        if (!include_inactive && !e->active_in_hierarchy_) return;
        fn(e);
        for (std::size_t i = 0; i < e->children_.size(); ++i) self(self, e->children_[i]);
    };
    for (std::size_t i = 0; i < roots_.size(); ++i) walk(walk, roots_[i]);
}

Entity* Scene::find_by_name(std::string_view n) const {
    Entity* found = nullptr;
    visit([&](Entity* e) {
        if (!found && !e->pending_destroy_ && e->name_ == n) found = e;
    });
    return found;
}

Entity* Scene::find_by_tag(std::string_view t) const {
    Entity* found = nullptr;
    visit(
        [&](Entity* e) {
            if (!found && !e->pending_destroy_ && e->tag_ == t) found = e;
        },
        false);
    return found;
}

std::vector<Entity*> Scene::find_all_by_tag(std::string_view t) const {
    std::vector<Entity*> out;
    visit(
        [&](Entity* e) {
            if (!e->pending_destroy_ && e->tag_ == t) out.push_back(e);
        },
        false);
    return out;
}

Entity* Scene::find_path(std::string_view path) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    if (path.empty()) return nullptr;
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    // Several roots may share a name, so a failed lookup below one moves on to the next. "/A/B/C"
    // looks for a root A, then for "B/C" under it.
    for (Entity* r : roots_) {
        if (r->name_ != first || r->pending_destroy_) continue;
        if (slash == std::string_view::npos) return r;
        if (Entity* e = r->find_path(path.substr(slash + 1))) return e;
    }
    return nullptr;
}

std::vector<Behaviour*> Scene::find_all(const ClassInfo* cls, bool include_inactive) const {
    std::vector<Behaviour*> out;
    visit(
        [&](Entity* e) {
            if (e->pending_destroy_) return;
            // cls must not be null. from_object filters by type, and live_ limits an active-only
            // search to enabled behaviours.
            for (auto& c : e->components_) {
                Behaviour* b = c.get();
                if (b->destroyed_ || !cls->from_object(b)) continue;
                if (include_inactive || b->live_) out.push_back(b);
            }
        },
        include_inactive);
    return out;
}

// ---- spawning ------------------------------------------------------------------

Entity* Scene::spawn(const TemplateSource& t, const Vec3& position, const Quat& rotation, Entity* parent,
                     bool keep_world) {
    LoadErrors errors;
    Entity* e = scene_file::instantiate(*this, t, errors);
    // Errors are logged even when an entity comes back; only a null result stops the spawn.
    if (!errors.empty()) {
        for (const auto& l : errors.lines()) log::error("{}", l);
    }
    if (!e) return nullptr;
    // Linked before placement, because world values can only be turned into local ones once the
    // parent is known.
    if (parent) attach_child(parent, e);
    if (keep_world && parent) {
        // Place in world terms under the parent.
        e->set_position(position);
        e->set_rotation(rotation);
    } else {
        e->local_position_ = position;
        e->local_rotation_ = glm::normalize(rotation);
        // These fields are written directly, so the transform has to be marked as changed by hand.
        e->mark_dirty();
    }
    set_attached(e, true);
    if (!parent) roots_.push_back(e);
    // Comes last, so that on_create already finds the entity placed and reachable from the roots.
    start_lifecycle(e);
    return e;
}

Entity* Scene::spawn(const TemplateSource& t, Entity* parent) {
    LoadErrors errors;
    Entity* e = scene_file::instantiate(*this, t, errors);
    for (const auto& l : errors.lines()) log::error("{}", l);
    if (!e) return nullptr;
    if (parent) attach_child(parent, e);
    else roots_.push_back(e);
    set_attached(e, true);
    start_lifecycle(e);
    return e;
}

Entity* Scene::spawn(const Entity& original, const Vec3& position, const Quat& rotation, Entity* parent,
                     bool keep_world) {
    // The copy is made from the source the original was read from, so changes made to the original
    // at run time are not carried over.
    if (!original.source()) {
        log::error("cannot copy '{}': it was not read from a scene or template file", original.path());
        return nullptr;
    }
    return spawn(*original.source(), position, rotation, parent, keep_world);
}

} // namespace lp
