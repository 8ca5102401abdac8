/*
 * Mirrors colliders and bodies from the scene into a physics world, steps it, and turns the
 * resulting contacts into behaviour calls. Components register and are queued; the queues are
 * built before a step or query, bodies ahead of colliders. A body and the collider chosen as its
 * shape share one world id, so whoever clears one must clear the other. Transform versions
 * recorded at each sync and write-back tell a script's move from the simulation's own. Touching
 * pairs are remembered by component id between steps, and enter, stay and exit come from comparing
 * the old set with the new.
 */
#include "platform/physics/PhysicsSystem.h"

#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

#include <algorithm>

namespace lp {

LP_SUBSYSTEM(PhysicsSystem);

namespace {

// Keeps the order of the remaining pointers, which sync and write-back follow. A pointer that
// isn't there is ignored.
template <class T> void erase_one(std::vector<T*>& v, T* x) {
    auto it = std::find(v.begin(), v.end(), x);
    if (it != v.end()) v.erase(it);
}

// The nearest live body that carries a collider on `e`: its own, or an ancestor's.
RigidBody* carrier(Entity& e) {
    for (Entity* x = &e; x; x = x->parent())
        if (auto* b = x->get<RigidBody>(); b && b->is_active_and_enabled() && b->world_id().valid()) return b;
    return nullptr;
}

bool leaving(const Entity& e) { return !e.active_in_hierarchy() || e.pending_destroy(); }

} // namespace

PhysicsSystem* PhysicsSystem::current() {
    return Engine::exists() ? Engine::current().subsystem<PhysicsSystem>() : nullptr;
}

// Undoes the packing of an object id: the low 32 bits are the handle's first part and the high 32
// its second, so 0x0000000200000005 gives 5 and 2. A body without a shape uses its own id as
// owner; the cast turns that into nullptr.
Collider* PhysicsSystem::from_owner(std::uint64_t owner) {
    const HandleId h{std::uint32_t(owner & 0xffffffffu), std::uint32_t(owner >> 32)};
    return dynamic_cast<Collider*>(Object::resolve(h));
}

Collider* PhysicsSystem::collider(ColliderId id) const {
    Collider* c = id.index < slots_.size() ? slots_[id.index] : nullptr;
    // Slots are found by index alone, so the full id is compared as well: an old id whose slot now
    // belongs to another collider gives nullptr.
    return c && c->id_ == id ? c : nullptr;
}

void PhysicsSystem::bind(Collider& c, ColliderId id) {
    c.id_ = id;
    if (id.index >= slots_.size()) slots_.resize(id.index + 1, nullptr);
    slots_[id.index] = &c;
}

// Clears the caller's id, so dropping it again does nothing. Other copies of the id, such as the
// one a shape shares with its body, are not touched and must be reset by the caller.
void PhysicsSystem::drop(ColliderId& id) {
    if (!id.valid()) return;
    world_.remove(id);
    if (id.index < slots_.size()) slots_[id.index] = nullptr;
    id = {};
}

// ---- registration ----------------------------------------------------------------

void PhysicsSystem::mark(Collider& c) {
    // The flag keeps a component in the queue at most once, however many changes are reported
    // before the next build.
    if (c.pending_) return;
    c.pending_ = true;
    pending_colliders_.push_back(&c);
}

void PhysicsSystem::mark(RigidBody& b) {
    if (b.pending_) return;
    b.pending_ = true;
    pending_bodies_.push_back(&b);
}

void PhysicsSystem::mark_subtree(Entity& e) {
    for (Collider* c : e.get_all_in_children<Collider>(true))
        if (c->system_ == this) mark(*c);
}

void PhysicsSystem::add(Collider& c) {
    c.system_ = this;
    colliders_.push_back(&c);
    mark(c);
    // A body on this entity may take the new collider as its shape.
    if (auto* b = c.entity().get<RigidBody>(); b && b->system_ == this) mark(*b);
}

void PhysicsSystem::remove(Collider& c) {
    // Pairs end first, while the collider is still registered and bound, so the exit calls can
    // still reach both sides.
    end_pairs(c);
    if (RigidBody* b = c.body_; b && b->shape_ == &c) {
        // The body loses its shape: it is built again around another collider (or as a point).
        drop(b->id_);
        b->shape_ = nullptr;
        mark(*b);
    }
    drop(c.id_);
    c.body_ = c.follows_ = nullptr;
    erase_one(colliders_, &c);
    if (c.pending_) erase_one(pending_colliders_, &c);
    c.pending_ = false;
    c.system_ = nullptr;
}

void PhysicsSystem::set_live(Collider& c, bool live) {
    // The world collider is kept and only switched, so enabling it again needs no rebuild.
    if (c.id_.valid()) world_.set_enabled(c.id_, live);
    if (!live) end_pairs(c);
}

void PhysicsSystem::add(RigidBody& b) {
    b.system_ = this;
    bodies_.push_back(&b);
    mark(b);
}

void PhysicsSystem::remove(RigidBody& b) {
    drop(b.id_);
    // The shape's id named the world object just removed, so it is cleared here. The shape is then
    // queued with the rest of the subtree below.
    if (b.shape_) {
        b.shape_->id_ = {};
        b.shape_->body_ = nullptr;
    }
    b.shape_ = nullptr;
    mark_subtree(b.entity());  // its colliders become static (or join a parent's body)
    erase_one(bodies_, &b);
    if (b.pending_) erase_one(pending_bodies_, &b);
    b.pending_ = false;
    b.system_ = nullptr;
}

void PhysicsSystem::set_live(RigidBody& b) {
    // Deactivated bodies leave the simulation; they come back where their entity is.
    mark(b);
    mark_subtree(b.entity());
}

// ---- building --------------------------------------------------------------------

void PhysicsSystem::build_pending() {
    // Building a body queues its former shape and the colliders beneath it, so this repeats until
    // both queues are empty. Each queue is swapped out first because builds add to it while the
    // loop runs.
    while (!pending_bodies_.empty() || !pending_colliders_.empty()) {
        std::vector<RigidBody*> bodies;
        bodies.swap(pending_bodies_);
        // Bodies come first because carrier() accepts only a body that already has a valid world
        // id.
        for (RigidBody* b : bodies) {
            b->pending_ = false;
            build_body(*b);
        }
        std::vector<Collider*> colliders;
        colliders.swap(pending_colliders_);
        for (Collider* c : colliders) {
            c->pending_ = false;
            build_collider(*c);
        }
    }
}

ColliderDesc PhysicsSystem::desc_for(Collider& c) {
    Entity& e = c.entity();
    ColliderDesc d;
    const Vec3 scale = e.lossy_scale();
    c.describe(d, scale);
    // The offset is in entity space: a center of (0, 1, 0) under a scale of 2 lies 2 units from
    // the entity's position.
    d.center = c.center * scale;
    d.owner = c.object_id();
    d.layer = e.layer();
    d.trigger = c.is_trigger;
    d.enabled = c.is_active_and_enabled();
    d.friction = c.dynamic_friction;
    d.position = e.position();
    d.rotation = e.rotation();
    // The synced values record what the world was given. sync_collider compares against them to
    // find later changes.
    c.synced_version_ = e.transform_version();
    c.synced_scale_ = scale;
    c.synced_key_ = c.shape_key();
    c.synced_layer_ = d.layer;
    c.synced_trigger_ = d.trigger;
    c.synced_friction_ = d.friction;
    return d;
}

// Replaces the body's world object with a new one, carrying over its linear and angular velocity
// so that a change of shape or size doesn't stop it. An inactive body is only taken out, and its
// saved velocities are discarded.
void PhysicsSystem::build_body(RigidBody& b) {
    Vec3 v(0), w(0);
    const bool had = b.id_.valid();
    if (had) {
        v = world_.velocity(b.id_);
        w = world_.angular_velocity(b.id_);
        drop(b.id_);
    }
    if (b.shape_) {
        b.shape_->id_ = {};
        b.shape_->body_ = nullptr;
        // The old shape may not be chosen again. If it isn't, this queue entry rebuilds it as a
        // collider of its own; if it is, build_collider returns at once.
        mark(*b.shape_);
    }
    b.shape_ = nullptr;
    if (!b.is_active_and_enabled()) return;

    Entity& e = b.entity();
    Collider* shape = nullptr;
    for (Collider* c : e.get_all<Collider>()) {
        if (c->system_ != this) continue;
        // Takes the first solid collider, or the first trigger if there is no solid one: of
        // trigger, solid, solid, the second is used.
        if (!shape || (shape->is_trigger && !c->is_trigger)) shape = c;
        if (!shape->is_trigger) break;
    }
    ColliderDesc d;
    if (shape) {
        // The shape may already be in the world as a separate collider, which has to go or the
        // entity would be there twice.
        drop(shape->id_);
        shape->follows_ = nullptr;
        d = desc_for(*shape);
    } else {
        // No collider of its own: a point that touches nothing but still falls and
        // carries its children's colliders.
        d.kind = ColliderKind::sphere;
        d.radius = 0.05f;
        d.enabled = false;
        d.owner = b.object_id();
        d.layer = e.layer();
        d.position = e.position();
        d.rotation = e.rotation();
    }
    const BodyDesc bd = b.desc();
    b.id_ = world_.add_body(d, bd);
    b.applied_ = bd;
    b.applied_.mass = b.mass;  // as asked: a bad mass is reported once, not every step
    b.applied_max_angular_ = b.max_angular_speed;
    world_.set_max_angular_speed(b.id_, b.max_angular_speed);
    b.shape_ = shape;
    if (shape) {
        // Binding the body's id to the shape lets hits and contacts on the body lead back to a
        // collider component.
        bind(*shape, b.id_);
        shape->body_ = &b;
    }
    if (had) {
        world_.set_velocity(b.id_, v);
        world_.set_angular_velocity(b.id_, w);
    }
    // Recording the version and pose now keeps the next sync from seeing a move and the next
    // write-back from writing an unchanged pose.
    b.synced_version_ = e.transform_version();
    b.written_ = world_.pose(b.id_);
    // Colliders below now ride along with this body and must not push it.
    for (Collider* c : e.get_all_in_children<Collider>(true))
        if (c != shape && c->system_ == this) mark(*c);
}

// Stops a carried collider from touching its body or the other colliders riding on it. Siblings
// not yet built are skipped and add the pair on their own turn: of three children, the third is
// paired off with the body and the first two. The collider must already have its world id.
void PhysicsSystem::keep_apart(Collider& c, RigidBody& owner) {
    world_.ignore_pair(c.id_, owner.id_);
    for (Collider* o : owner.entity().get_all_in_children<Collider>(true))
        if (o != &c && o->id_.valid() && o->follows_ == &owner) world_.ignore_pair(c.id_, o->id_);
}

void PhysicsSystem::build_collider(Collider& c) {
    if (c.body_ && c.body_->shape_ == &c) return;  // built with its body
    drop(c.id_);
    c.body_ = c.follows_ = nullptr;
    bind(c, world_.add_collider(desc_for(c)));
    if (RigidBody* owner = carrier(c.entity())) {
        c.follows_ = owner;
        keep_apart(c, *owner);
    }
}

// ---- keeping the world in step with the scene --------------------------------------

void PhysicsSystem::sync_collider(Collider& c) {
    Entity& e = c.entity();
    // A scene script may write the "enabled" field directly.
    if (c.start_enabled != c.enabled()) c.set_enabled(c.start_enabled);
    if (!c.id_.valid()) return;
    const bool moved = e.transform_version() != c.synced_version_;
    // Shape and scale are baked into the world object, so a change in either means a rebuild.
    // Scale is compared only when the transform version has changed. Layer, trigger flag and
    // friction are updated in place further down.
    if (c.shape_key() != c.synced_key_ || (moved && e.lossy_scale() != c.synced_scale_)) {
        if (c.body_) build_body(*c.body_);
        else build_collider(c);
        return;
    }
    if (e.layer() != c.synced_layer_) {
        c.synced_layer_ = e.layer();
        world_.set_layer(c.id_, c.synced_layer_);
    }
    if (c.is_trigger != c.synced_trigger_) {
        c.synced_trigger_ = c.is_trigger;
        world_.set_trigger(c.id_, c.is_trigger);
    }
    if (c.dynamic_friction != c.synced_friction_) {
        c.synced_friction_ = c.dynamic_friction;
        world_.set_friction(c.id_, c.dynamic_friction);
    }
    if (moved) {
        c.synced_version_ = e.transform_version();
        if (!c.body_) world_.set_pose(c.id_, {e.position(), e.rotation()});  // a body is placed by sync_body
    }
}

void PhysicsSystem::sync_body(RigidBody& b) {
    if (!b.id_.valid()) return;
    // Settings are applied before the early return below, so they take effect on a body that
    // hasn't moved.
    b.sync_settings();
    Entity& e = b.entity();
    if (e.transform_version() == b.synced_version_) return;
    b.synced_version_ = e.transform_version();
    world_.set_pose(b.id_, {e.position(), e.rotation()});
}

// The first build gives new components their ids. The collider pass may then rebuild bodies and
// queue their children, hence the second build before body poses are applied.
void PhysicsSystem::sync() {
    build_pending();
    for (std::size_t i = 0; i < colliders_.size(); ++i) sync_collider(*colliders_[i]);
    build_pending();
    for (RigidBody* b : bodies_) sync_body(*b);
    if (engine_) synced_frame_ = engine_->time().frame;
}

void PhysicsSystem::prepare_query() {
    // Only the first query of a frame pays for a full sync, and none is needed if a step already
    // synced in that frame. Later queries still build whatever was queued in between.
    if (engine_ && engine_->time().frame != synced_frame_) sync();
    else build_pending();
}

void PhysicsSystem::write_back() {
    for (RigidBody* b : bodies_) {
        if (!b->id_.valid()) continue;
        const BodyPose p = world_.pose(b->id_);
        // A body at rest has exactly the same pose as before, so its transform isn't written and
        // its version doesn't change.
        if (p.position != b->written_.position || p.rotation != b->written_.rotation) {
            b->entity().set_position_and_rotation(p.position, p.rotation);
            b->written_ = p;
        }
        // Taken after the write, so the next sync doesn't mistake the simulated motion for a
        // script's move and place the body again. The shape gets the same version because it moves
        // with the body.
        b->synced_version_ = b->entity().transform_version();
        if (b->shape_) b->shape_->synced_version_ = b->synced_version_;
    }
}

void PhysicsSystem::physics_step(float dt) {
    sync();
    world_.step(dt);
    write_back();
    gather_contacts();
}

// ---- contacts --------------------------------------------------------------------

void PhysicsSystem::gather_contacts() {
    now_.clear();
    now_set_.clear();
    for (const ContactEvent& e : world_.events()) {
        // Only enter and stay events are read from the world. Exits are worked out below from the
        // pairs that are no longer reported.
        const bool trigger = e.kind == ContactKind::trigger_enter || e.kind == ContactKind::trigger_stay;
        if (!trigger && e.kind != ContactKind::collision_enter && e.kind != ContactKind::collision_stay) continue;
        Collider* a = collider(e.a);
        Collider* b = collider(e.b);
        if (!a || !b || a->entity_ptr() == b->entity_ptr()) continue;
        const PairKey key{e.owner_a, e.owner_b, trigger};
        // A pair reported more than once in a step is kept once, at its first position.
        if (now_set_.insert(key).second) now_.push_back(key);
    }
    deliveries_.clear();
    // If A-B and A-C were touching and the world now reports A-C and A-D, the list is exit A-B,
    // stay A-C, enter A-D.
    for (const PairKey& k : touching_)
        if (!now_set_.count(k)) deliveries_.push_back({Phase::exit, k});
    for (const PairKey& k : now_) deliveries_.push_back({touching_set_.count(k) ? Phase::stay : Phase::enter, k});
    // The new pairs become current before any call is made, so end_pairs, when triggered from a
    // callback, works on this step's pairs.
    touching_.swap(now_);
    touching_set_.swap(now_set_);

    // Calls may deactivate colliders (ending their pairs at once): later calls of a
    // pair that has ended are dropped.
    const std::vector<Delivery> list = deliveries_;
    for (const Delivery& d : list) {
        // Exits skip the check because their pairs have already left the touching set.
        if (d.phase != Phase::exit && !touching_set_.count(d.key)) continue;
        deliver(d.phase, d.key, false);
    }
}

void PhysicsSystem::call_side(Phase phase, bool trigger, Collider& self, Collider& other) {
    Contact c;
    c.other = other.entity_ptr();
    c.other_collider = &other;
    Entity& e = self.entity();
    // By index: a call may add behaviours to the entity.
    const std::size_t n = e.components().size();
    for (std::size_t i = 0; i < n && i < e.components().size(); ++i) {
        Behaviour* b = e.components()[i].get();
        if (!b->is_active_and_enabled()) continue;
        if (trigger) {
            if (phase == Phase::enter) b->on_trigger_enter(c);
            else if (phase == Phase::stay) b->on_trigger_stay(c);
            else b->on_trigger_exit(c);
        } else {
            // Solid pairs have no exit callback, so that phase ends here without a call.
            if (phase == Phase::enter) b->on_collision_enter(c);
            else if (phase == Phase::stay) b->on_collision_stay(c);
        }
    }
}

// Calls each side in turn, the pair's first collider before its second. With skip_leaving, a side
// whose entity is inactive or waiting to be destroyed gets no call; the test looks at the entity,
// not at the collider's own enabled state.
void PhysicsSystem::deliver(Phase phase, const PairKey& key, bool skip_leaving) {
    Collider* a = from_owner(key.a);
    Collider* b = from_owner(key.b);
    if (!a || !b) return;
    if (!skip_leaving || !leaving(a->entity())) call_side(phase, key.trigger, *a, *b);
    // The first side's calls may have destroyed nothing (destruction waits for the
    // end of the frame), but check again all the same.
    a = from_owner(key.a);
    b = from_owner(key.b);
    if (!a || !b) return;
    if (!skip_leaving || !leaving(b->entity())) call_side(phase, key.trigger, *b, *a);
}

// Ends each pair the collider is in and delivers the exits immediately. The pairs are copied and
// removed from both containers before the first call, so a callback that ends the same collider's
// pairs again finds none and no exit is sent twice.
void PhysicsSystem::end_pairs(Collider& c) {
    const std::uint64_t id = c.object_id();
    std::vector<PairKey> ended;
    for (const PairKey& k : touching_)
        if (k.a == id || k.b == id) ended.push_back(k);
    if (ended.empty()) return;
    touching_.erase(std::remove_if(touching_.begin(), touching_.end(),
                                   [id](const PairKey& k) { return k.a == id || k.b == id; }),
                    touching_.end());
    for (const PairKey& k : ended) touching_set_.erase(k);
    for (const PairKey& k : ended) deliver(Phase::exit, k, true);
}

} // namespace lp
