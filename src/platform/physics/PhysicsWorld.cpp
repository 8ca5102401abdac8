/*
 * Runs a Bullet rigid-body world behind generation-checked handles. A handle is resolved to a
 * pooled slot that holds the shape, the Bullet object and the settings, and a dead handle makes a
 * call do nothing or return a neutral value. Setters write the slot and pass the change to Bullet,
 * while forces and layer changes wait for the next step. A step delivers pending exits, refreshes
 * pairs and damping, applies forces, simulates, repairs and caps bodies, then turns contact
 * manifolds into events. Queries share one filter and read the same world between steps. Bullet
 * reaches the slots through user pointers, so a slot's address must not change.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/core/Log.h"
#include "platform/physics/ColliderShape.h"
#include "platform/physics/ContactTracker.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace lp {

namespace {

// Resting bodies hover around zero separation; a solid pair counts as touching a
// little before it really meets so that a box lying on the floor stays "in contact"
// instead of flickering. Trigger pairs must truly overlap.
constexpr float solid_touch = 0.01f;
constexpr float trigger_touch = 0.0f;
// Rays asked to go "forever" (camera picks) stop here.
constexpr float endless = 1.0e5f;

// Input is screened with these before it reaches Bullet, because one NaN in a transform or
// velocity spreads through bounding boxes and the solver to other bodies. Both overloads reject
// infinities as well.
bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool finite(const btVector3& v) { return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()); }
btVector3 bt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
glm::vec3 gl(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
// The two libraries order quaternion parts differently: Bullet's constructor takes w last, glm's
// takes it first. Swapping them compiles without complaint and gives a wrong rotation.
btQuaternion bt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
glm::quat gl(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

// Bullet damps by (1 - d)^dt each step; the game's drag divides by (1 + drag * dt).
float damping_for(float drag, float dt) {
    if (drag <= 0.0f) return 0.0f;
    // Solves (1 - d)^dt = 1 / (1 + drag * dt) for d. With drag 1 and dt 0.02, keep is 1.02^-50,
    // about 0.372, so d is about 0.628; Bullet then scales velocity by 0.372^0.02 = 1 / 1.02 in
    // that step. The result holds for this dt only, which is why step() recomputes it when dt
    // changes.
    const double keep = std::pow(1.0 + double(drag) * dt, -1.0 / dt);
    // Bullet expects damping between 0 and 1, so rounding must not carry the value past either
    // end.
    return float(std::clamp(1.0 - keep, 0.0, 1.0));
}

} // namespace

// One collider of the world (named apart from the Collider component, which is
// another type in the same namespace).
struct WorldCollider {
    // Starts at 1 because generation 0 marks a handle that names nothing. It outlives the collider
    // in the slot: remove() raises it and create() leaves it alone.
    std::uint32_t generation = 1;
    bool alive = false;
    // Creation number, new for each collider even when the slot is reused. Slot indices say
    // nothing about age, so contact tracking and the ordering of query results use this instead.
    std::uint32_t serial = 0;
    std::uint64_t owner = 0;
    int layer = 0;
    bool trigger = false;
    bool enabled = true;
    glm::vec3 center{0.0f};
    // Declared before the object that points at it, so destruction in reverse order frees the
    // Bullet object first and its shape afterwards.
    std::unique_ptr<ColliderShape> shape;
    std::unique_ptr<btCollisionObject> object;
    // The same object as `object`, seen as a rigid body, or null for a fixed collider. It owns
    // nothing and must be cleared whenever `object` is reset.
    btRigidBody* body = nullptr;

    float mass = 0.0f, linear_drag = 0.0f, angular_drag = 0.0f;
    bool gravity = true;
    std::uint8_t freeze = freeze::none;
    // A negative value means this body follows the world's default cap; zero is a real cap that
    // stops all spin.
    float max_angular = -1.0f;
    // Sums of what add_force and add_torque were given since the last step. They go to Bullet in
    // step() and are zeroed there.
    glm::vec3 force{0.0f}, torque{0.0f};
    // True while this slot's index is in Impl::pushed. It keeps the index from being listed twice,
    // which matters because remove() erases a single entry.
    bool queued = false;
    // The most recent transform known to be finite, used by post_step to bring back a body whose
    // simulation broke down. Creation and set_pose also set it, so it is valid before the first
    // step.
    btTransform last_good;
};

namespace {

WorldCollider* user(const btCollisionObject* o) { return o ? static_cast<WorldCollider*>(o->getUserPointer()) : nullptr; }

// Broadphase gate: enabled, layer matrix, and two fixed solids never meet.
struct PairFilter : btOverlapFilterCallback {
    // Points at Impl::matrix, so layer edits are seen at once by later pair tests, but pairs
    // already in the cache are not tested again until their collider is reinserted.
    const std::uint32_t* matrix = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const WorldCollider* a = user(static_cast<btCollisionObject*>(p0->m_clientObject));
        const WorldCollider* b = user(static_cast<btCollisionObject*>(p1->m_clientObject));
        if (!a || !b) return true;
        if (!a->enabled || !b->enabled) return false;
        // Reads a's row only, which is enough because set_layer_collision keeps the matrix
        // symmetric. For layers 3 and 5 it tests bit 5 of matrix[3]. Layers must be 0 to 31 here,
        // since they serve both as array index and as shift count.
        if (!((matrix[a->layer] >> b->layer) & 1u)) return false;
        // At least one side must be able to move or be a trigger. A fixed trigger therefore still
        // pairs with fixed solids, and changing the trigger flag changes which pairs are allowed.
        return a->body || b->body || a->trigger || b->trigger;
    }
};

// Bullet keeps contact points from step to step so stacks settle; a trigger sliding
// through something deeply keeps stale points from the far side and would never
// report its exit. Trigger pairs therefore start each step with fresh points.
void near_callback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    const int flags = a->getCollisionFlags() | b->getCollisionFlags();
    // Only pairs with an algorithm can hold old points, and pairs that Bullet would skip are left
    // alone. Clearing has to come before the default callback, which fills the manifolds again
    // with this step's points.
    if (pair.m_algorithm && (flags & btCollisionObject::CF_NO_CONTACT_RESPONSE) && dispatcher.needsCollision(a, b)) {
        btManifoldArray manifolds;
        pair.m_algorithm->getAllContactManifolds(manifolds);
        for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// Decides which colliders a ray or sweep may hit. `origin` is in world space and is moved into
// each collider's frame for the inside test. Overlap queries apply the mask and trigger rules but
// not that test, since a collider around the query point is a proper overlap.
struct QueryFilter {
    std::uint32_t mask = all_layers_mask;
    bool triggers = false;
    btVector3 origin;

    bool accepts(const btCollisionObject* o) const {
        const WorldCollider* c = user(o);
        if (!c || !c->enabled || !((mask >> c->layer) & 1u)) return false;
        if (c->trigger && !triggers) return false;
        // The collider the query starts in is never reported.
        return !c->shape->contains(gl(o->getWorldTransform().invXform(origin)));
    }
};

// Collects ray hits in one of two modes. Nearest mode shortens the ray at each hit, so later
// reports can only be closer; all mode leaves the ray at full length and merges the hits of one
// collider. It keeps a reference to the filter, which must outlive it.
struct RayCollector : btCollisionWorld::RayResultCallback {
    const QueryFilter& filter;
    bool all;
    float length;
    btVector3 from, dir;
    std::vector<RayHit> hits; // one per collider (all) or the nearest (first)

    RayCollector(const QueryFilter& f, bool all_hits, float len, const btVector3& o, const btVector3& d)
        : filter(f), all(all_hits), length(len), from(o), dir(d) {
        // Bullet's default ray against boxes and spheres misses when it starts within a
        // few centimetres of the surface, which is exactly where a landing check from a
        // character's feet starts. The GJK caster finds those hits (and hits from inside,
        // which the filter already dropped).
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
        const WorldCollider* c = user(r.m_collisionObject);
        btVector3 n = normal_in_world ? r.m_hitNormalLocal
                                      : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // A zero normal is passed on as it is, because normalizing it would divide by zero.
        if (n.length2() > 0) n.normalize();
        // Bullet reports hits as a fraction of the whole ray. With length 20 and fraction 0.25 the
        // distance is 5 and the point lies 5 units along `dir`, which holds because cast_setup
        // made `dir` unit length.
        RayHit hit{gl(from + dir * (r.m_hitFraction * length)), gl(n), r.m_hitFraction * length, {}, c->owner};
        hit.collider = {std::uint32_t(r.m_collisionObject->getUserIndex()), c->generation};
        if (!all) {
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
            hits.assign(1, hit);
            // The returned fraction becomes the new end of the ray for the rest of the test, so
            // Bullet drops anything farther away.
            return r.m_hitFraction;
        }
        m_collisionObject = r.m_collisionObject;
        // A mesh can report several triangles on one ray. Each collider keeps its nearest hit,
        // whatever order the reports come in. Returning the unchanged closest fraction keeps the
        // ray from being cut short at this hit.
        for (auto& h : hits) {
            if (h.collider == hit.collider) {
                if (hit.distance < h.distance) h = hit;
                return m_closestHitFraction;
            }
        }
        hits.push_back(hit);
        return m_closestHitFraction;
    }
};

// Keeps the nearest hit of a moving sphere. Each hit lowers m_closestHitFraction, so a later
// report replaces `best` only when it is closer.
struct SweepCollector : btCollisionWorld::ConvexResultCallback {
    const QueryFilter& filter;
    float length;
    std::optional<RayHit> best;

    SweepCollector(const QueryFilter& f, float len) : filter(f), length(len) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normal_in_world) override {
        const WorldCollider* c = user(r.m_hitCollisionObject);
        btVector3 n = normal_in_world
                          ? r.m_hitNormalLocal
                          : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.length2() > 0) n.normalize();
        m_closestHitFraction = r.m_hitFraction;
        // The distance is how far the sphere's centre travelled before contact, not the distance
        // from the origin to the contact point. Despite its name, Bullet gives m_hitPointLocal in
        // world space here.
        best = RayHit{gl(r.m_hitPointLocal), gl(n), r.m_hitFraction * length,
                      {std::uint32_t(r.m_hitCollisionObject->getUserIndex()), c->generation}, c->owner};
        return r.m_hitFraction;
    }
};

// Gathers the objects whose contact with the probe really penetrates. One pair can yield many
// contact points, so an object already found is not added again.
struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    const QueryFilter& filter;
    const btCollisionObject* probe;
    std::vector<const btCollisionObject*> found;

    OverlapCollector(const QueryFilter& f, const btCollisionObject* p) : filter(f), probe(p) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const WorldCollider* c = user(o);
        return c && c->enabled && ((filter.mask >> c->layer) & 1u) && (!c->trigger || filter.triggers);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // Bullet also reports points that are close but still apart; only a negative distance is
        // an overlap.
        if (cp.getDistance() >= 0) return 0;
        // Bullet may put the probe on either side of the pair, so the other object has to be
        // picked by comparison.
        const btCollisionObject* other = w0->getCollisionObject() == probe ? w1->getCollisionObject()
                                                                            : w0->getCollisionObject();
        if (std::find(found.begin(), found.end(), other) == found.end()) found.push_back(other);
        return 0;
    }
};

} // namespace

struct PhysicsWorld::Impl {
    // Bullet's parts hold pointers to one another, and the order here is the order they are built
    // in: the configuration before the dispatcher, and the world last, so that it is destroyed
    // before the parts it uses.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;

    // Slots are held by pointer so that growing the vector never moves a WorldCollider; Bullet
    // objects keep its address as their user pointer. Slots are reused but not erased, which keeps
    // indices in handles meaningful.
    std::vector<std::unique_ptr<WorldCollider>> slots;
    std::vector<std::uint32_t> free_slots;
    std::vector<std::uint32_t> bodies;  // slots that carry a body, in creation order
    std::vector<std::uint32_t> pushed;  // slots with a force or torque waiting for the step
    std::uint32_t next_serial = 1;
    std::size_t count = 0;

    std::uint32_t matrix[32];
    bool matrix_dirty = false;
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    float default_max_angular = standard_max_angular_speed;
    float damping_dt = fixed_step;

    ContactTracker tracker;
    std::vector<ContactEvent> events;
    // Filled by drop_pairs when a collider is removed or disabled. step() moves these into
    // `events`, so callers read them along with that step's contacts.
    std::vector<ContactEvent> pending; // exits made between steps

    Impl() {
        std::fill(std::begin(matrix), std::end(matrix), all_layers_mask);
        filter.matrix = matrix;
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        world.setGravity(bt(gravity));
        dispatcher.setNearCallback(near_callback);
    }
    // `slots` is declared after `world` and so is destroyed before it. Taking the live objects out
    // first keeps the world from holding pointers to freed objects while it is torn down.
    ~Impl() {
        for (auto& c : slots)
            if (c && c->alive) world.removeCollisionObject(c->object.get());
    }

    // Both checks are needed: `alive` rejects an empty slot, and the generation rejects an old
    // handle once the slot has been filled again. The pointer stays good until the collider is
    // removed.
    WorldCollider* get(ColliderId id) const {
        if (id.index >= slots.size()) return nullptr;
        WorldCollider* c = slots[id.index].get();
        return c->alive && c->generation == id.generation ? c : nullptr;
    }
    WorldCollider* get_body(ColliderId id) const {
        WorldCollider* c = get(id);
        return c && c->body ? c : nullptr;
    }

    void add_to_world(WorldCollider& c) {
        // Group 1 with mask -1 excludes nothing, because PairFilter makes the actual choice.
        if (c.body) world.addRigidBody(c.body, 1, -1);
        else world.addCollisionObject(c.object.get(), 1, -1);
    }
    // Re-inserting makes the broadphase look for this collider's pairs afresh.
    void reinsert(WorldCollider& c) {
        // On a dynamics world this call also recognises rigid bodies and removes them as such, so
        // one path serves both kinds. Velocity and pose live in the object and survive the round
        // trip.
        world.removeCollisionObject(c.object.get());
        add_to_world(c);
    }
    // Ends a collider's contacts at once. Its exits go to `pending`, then its cached pairs and
    // their manifolds are removed. It must run while the object still has its broadphase proxy, so
    // before it leaves the world.
    void drop_pairs(WorldCollider& c) {
        tracker.drop(c.serial, pending);
        if (auto* proxy = c.object->getBroadphaseHandle())
            broadphase.getOverlappingPairCache()->removeOverlappingPairsContainingProxy(proxy, &dispatcher);
    }

    btTransform transform_of(const WorldCollider& c, const BodyPose& p) const {
        const glm::quat q = glm::normalize(p.rotation);
        // Bullet's origin sits at the shape's centre, while callers speak of the collider's frame.
        // With position (5,0,0), centre (0,1,0) and a quarter turn about Z, the centre turns to
        // (-1,0,0) and the origin lands at (4,0,0). pose() undoes exactly this, so the two must
        // change together.
        return btTransform(bt(q), bt(p.position + q * c.center));
    }

    void apply_damping(WorldCollider& c) {
        c.body->setDamping(damping_for(c.linear_drag, damping_dt), damping_for(c.angular_drag, damping_dt));
    }
    // Gravity is set per body, so one with gravity switched off gets a zero vector while the
    // world's value stays as it is.
    void apply_gravity(WorldCollider& c) { c.body->setGravity(c.gravity ? bt(gravity) : btVector3(0, 0, 0)); }
    void apply_freeze(WorldCollider& c) {
        const auto f = c.freeze;
        const btVector3 lin(f & freeze::position_x ? 0 : 1, f & freeze::position_y ? 0 : 1, f & freeze::position_z ? 0 : 1);
        const btVector3 ang(f & freeze::rotation_x ? 0 : 1, f & freeze::rotation_y ? 0 : 1, f & freeze::rotation_z ? 0 : 1);
        c.body->setLinearFactor(lin);
        c.body->setAngularFactor(ang);
        // The factors only scale forces and impulses that come later. Speed the body already has
        // along a locked axis must be removed here, or it would go on drifting.
        c.body->setLinearVelocity(c.body->getLinearVelocity() * lin);
        c.body->setAngularVelocity(c.body->getAngularVelocity() * ang);
    }
    void apply_mass(WorldCollider& c) {
        btVector3 inertia(0, 0, 0);
        c.shape->shape()->calculateLocalInertia(c.mass, inertia);
        c.body->setMassProps(c.mass, inertia);
        // The world-space inertia is derived from the mass properties just set, so it has to be
        // refreshed after them.
        c.body->updateInertiaTensor();
        apply_gravity(c); // Bullet keeps gravity as a force, which depends on the mass
    }

    ColliderId create(const ColliderDesc& desc, const BodyDesc* body_desc);
    void post_step();
    void gather_contacts();
};

// Builds a collider, with a body when `bd` is given. Bad values are replaced rather than refused,
// so a valid handle always comes back. Settings and the user pointer are in place before the
// object enters the world, because PairFilter reads them as soon as pairs are sought.
ColliderId PhysicsWorld::Impl::create(const ColliderDesc& desc, const BodyDesc* bd) {
    std::uint32_t index;
    if (!free_slots.empty()) {
        // The slot freed last is reused first. Its generation was already raised by remove(), so
        // handles to the previous collider do not match the new one.
        index = free_slots.back();
        free_slots.pop_back();
    } else {
        index = std::uint32_t(slots.size());
        slots.push_back(std::make_unique<WorldCollider>());
    }
    WorldCollider& c = *slots[index];
    c.alive = true;
    c.serial = next_serial++;
    c.owner = desc.owner;
    c.layer = desc.layer;
    if (c.layer < 0 || c.layer > 31) {
        log::warn("physics: entity {} asks for layer {}; layers are 0 to 31, using 0", desc.owner, desc.layer);
        c.layer = 0;
    }
    c.trigger = desc.trigger;
    c.enabled = desc.enabled;
    c.center = finite(desc.center) ? desc.center : glm::vec3(0.0f);
    c.shape = std::make_unique<ColliderShape>(desc, bd != nullptr);
    c.queued = false;
    c.force = c.torque = glm::vec3(0.0f);

    BodyPose start{desc.position, desc.rotation};
    if (!finite(start.position)) {
        log::warn("physics: entity {} starts at a non-finite position; using the origin", desc.owner);
        start.position = glm::vec3(0.0f);
    }
    const float qlen = glm::length(glm::vec4(start.rotation.x, start.rotation.y, start.rotation.z, start.rotation.w));
    // A quaternion of almost no length cannot be normalized; transform_of would divide by about
    // zero and produce NaN.
    if (!std::isfinite(qlen) || qlen < 1e-6f) start.rotation = glm::quat(1, 0, 0, 0);
    const btTransform t = transform_of(c, start);
    const float friction = std::isfinite(desc.friction) ? std::max(0.0f, desc.friction) : 0.6f;

    if (bd) {
        // Body settings are written in this branch only. A fixed collider in a reused slot may
        // still hold old ones, which stay hidden because their getters go through get_body.
        c.mass = bd->mass;
        if (!std::isfinite(c.mass) || c.mass <= 0.0f) {
            log::warn("physics: body of entity {} has mass {}; using 1", desc.owner, bd->mass);
            c.mass = 1.0f;
        }
        c.linear_drag = std::isfinite(bd->linear_drag) ? std::max(0.0f, bd->linear_drag) : 0.0f;
        c.angular_drag = std::isfinite(bd->angular_drag) ? std::max(0.0f, bd->angular_drag) : 0.0f;
        c.gravity = bd->gravity;
        c.freeze = bd->freeze_axes;
        c.max_angular = -1.0f;
        btVector3 inertia(0, 0, 0);
        c.shape->shape()->calculateLocalInertia(c.mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(c.mass, nullptr, c.shape->shape(), inertia);
        info.m_startWorldTransform = t;
        info.m_friction = friction;
        info.m_restitution = 0.0f;
        auto rb = std::make_unique<btRigidBody>(info);
        // Without this flag Bullet would give the body the world's gravity each time it is added,
        // and a reinsert would undo a body's own gravity setting.
        rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        // Small fast things (thrown darts, bullets) are swept so they do not tunnel.
        const float thin = c.shape->thinness();
        // Bullet sweeps a body when it moves farther than this in one step. With thin 0.1 and dt
        // 0.02, that is above 5 units per second. The swept sphere is a little smaller, at 0.09,
        // so that it stays within the thickness.
        rb->setCcdMotionThreshold(thin);
        rb->setCcdSweptSphereRadius(thin * 0.9f);
        c.body = rb.get();
        c.object = std::move(rb);
        // These three work through c.body, so they can only run once it is set.
        apply_gravity(c);
        apply_damping(c);
        apply_freeze(c);
        bodies.push_back(index);
    } else {
        c.body = nullptr;
        c.mass = 0.0f;
        c.object = std::make_unique<btCollisionObject>();
        c.object->setCollisionShape(c.shape->shape());
        c.object->setWorldTransform(t);
        c.object->setInterpolationWorldTransform(t);
        c.object->setFriction(friction);
        c.object->setRestitution(0.0f);
    }
    c.last_good = t;
    c.object->setUserPointer(&c);
    c.object->setUserIndex(int(index));
    if (c.trigger) c.object->setCollisionFlags(c.object->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    add_to_world(c);
    ++count;
    return {index, c.generation};
}

// Runs straight after the simulation and before contacts are gathered. It checks each body for NaN
// or infinity, records good poses and limits spin.
void PhysicsWorld::Impl::post_step() {
    for (auto index : bodies) {
        WorldCollider& c = *slots[index];
        btRigidBody* b = c.body;
        const btTransform& t = b->getWorldTransform();
        if (!finite(t.getOrigin()) || !finite(b->getLinearVelocity()) || !finite(b->getAngularVelocity()) ||
            !std::isfinite(t.getRotation().length2())) {
            log::error("physics: body of entity {} went non-finite; put back at its last pose and stopped", c.owner);
            b->setCenterOfMassTransform(c.last_good);
            b->setLinearVelocity(btVector3(0, 0, 0));
            b->setAngularVelocity(btVector3(0, 0, 0));
            // Skips the rest so that the broken pose is not stored as the last good one and the
            // spin cap does not work on a bad value.
            continue;
        }
        c.last_good = t;
        const float cap = c.max_angular >= 0.0f ? c.max_angular : default_max_angular;
        const btVector3 w = b->getAngularVelocity();
        const float speed = w.length();
        // Scales the whole vector, which keeps the spin axis. With w (0,20,0) and a cap of 5 it
        // becomes (0,5,0). An infinite cap is never exceeded and so means no limit.
        if (speed > cap) b->setAngularVelocity(speed > 0 ? w * (cap / speed) : btVector3(0, 0, 0));
    }
}

// Hands each touching pair from Bullet's manifolds to the tracker, which then completes the step's
// events. A manifold alone proves nothing, since it exists as soon as bounding boxes overlap, so
// its points are measured too.
void PhysicsWorld::Impl::gather_contacts() {
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        WorldCollider* a = user(m->getBody0());
        WorldCollider* b = user(m->getBody1());
        if (!a || !b || !a->enabled || !b->enabled) continue;
        const bool trigger = a->trigger || b->trigger;
        // One trigger in the pair is enough for the stricter limit. A gap of 0.005 counts as
        // contact between two solids but not when either side is a trigger.
        const float limit = trigger ? trigger_touch : solid_touch;
        bool touching = false;
        for (int p = 0; p < m->getNumContacts() && !touching; ++p) touching = m->getContactPoint(p).getDistance() < limit;
        if (!touching) continue;
        tracker.add_touching({a->serial, {std::uint32_t(m->getBody0()->getUserIndex()), a->generation}, a->owner},
                             {b->serial, {std::uint32_t(m->getBody1()->getUserIndex()), b->generation}, b->owner},
                             trigger);
    }
    tracker.finish_step(events);
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

ColliderId PhysicsWorld::add_collider(const ColliderDesc& desc) { return impl_->create(desc, nullptr); }
ColliderId PhysicsWorld::add_body(const ColliderDesc& desc, const BodyDesc& body) { return impl_->create(desc, &body); }

// The order matters: pairs are dropped while the proxy exists, the object leaves the world before
// it is freed, and it is freed before the shape it points to. Removing a dead handle does nothing.
void PhysicsWorld::remove(ColliderId id) {
    WorldCollider* c = impl_->get(id);
    if (!c) return;
    impl_->drop_pairs(*c);
    impl_->world.removeCollisionObject(c->object.get());
    if (c->body) {
        auto& v = impl_->bodies;
        // Erasing in place, rather than swapping with the last entry, keeps the bodies in creation
        // order.
        v.erase(std::find(v.begin(), v.end(), id.index));
        if (c->queued) {
            auto& p = impl_->pushed;
            // step() uses the body of each queued slot without checking it, so a removed one must
            // not stay in the list.
            p.erase(std::find(p.begin(), p.end(), id.index));
        }
    }
    c->object.reset();
    c->shape.reset();
    c->body = nullptr;
    c->alive = false;
    // Makes old handles fail: after {3,1} is removed, slot 3 holds generation 2. On wrap-around 0
    // is skipped, because it would make the next handle read as invalid.
    if (++c->generation == 0) c->generation = 1;
    impl_->free_slots.push_back(id.index);
    --impl_->count;
}

bool PhysicsWorld::alive(ColliderId id) const { return impl_->get(id) != nullptr; }
bool PhysicsWorld::has_body(ColliderId id) const { return impl_->get_body(id) != nullptr; }
std::size_t PhysicsWorld::collider_count() const { return impl_->count; }

std::uint64_t PhysicsWorld::owner(ColliderId id) const {
    const WorldCollider* c = impl_->get(id);
    return c ? c->owner : 0;
}

void PhysicsWorld::set_enabled(ColliderId id, bool on) {
    WorldCollider* c = impl_->get(id);
    if (!c || c->enabled == on) return;
    // Set before the pairs are touched, because PairFilter reads it when reinsert looks for new
    // ones. A disabled collider stays in the Bullet world and its body is still simulated; only
    // its pairs and query hits go away.
    c->enabled = on;
    if (!on) {
        impl_->drop_pairs(*c);
    } else {
        impl_->reinsert(*c);
        if (c->body) c->body->activate(true);
    }
}

bool PhysicsWorld::enabled(ColliderId id) const {
    const WorldCollider* c = impl_->get(id);
    return c && c->enabled;
}

void PhysicsWorld::set_trigger(ColliderId id, bool trigger) {
    WorldCollider* c = impl_->get(id);
    if (!c || c->trigger == trigger) return;
    c->trigger = trigger;
    auto flags = c->object->getCollisionFlags();
    // This flag tells Bullet to detect contacts without pushing the objects apart. near_callback
    // reads it too, so it must stay in step with c->trigger.
    flags = trigger ? flags | btCollisionObject::CF_NO_CONTACT_RESPONSE : flags & ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
    c->object->setCollisionFlags(flags);
    impl_->reinsert(*c); // the pair gate depends on the trigger flag
}

bool PhysicsWorld::is_trigger(ColliderId id) const {
    const WorldCollider* c = impl_->get(id);
    return c && c->trigger;
}

void PhysicsWorld::set_layer(ColliderId id, int layer) {
    WorldCollider* c = impl_->get(id);
    if (!c || c->layer == layer) return;
    // Unlike creation, which falls back to layer 0, a bad layer here leaves the current one in
    // place.
    if (layer < 0 || layer > 31) {
        log::warn("physics: entity {} asks for layer {}; layers are 0 to 31, ignored", c->owner, layer);
        return;
    }
    c->layer = layer;
    impl_->reinsert(*c);
}

int PhysicsWorld::layer(ColliderId id) const {
    const WorldCollider* c = impl_->get(id);
    return c ? c->layer : 0;
}

void PhysicsWorld::set_friction(ColliderId id, float friction) {
    WorldCollider* c = impl_->get(id);
    if (!c) return;
    if (!std::isfinite(friction)) {
        log::warn("physics: entity {} friction {} ignored", c->owner, friction);
        return;
    }
    c->object->setFriction(std::max(0.0f, friction));
    // A sleeping body is not simulated, so without waking it a box resting on a slope would not
    // react to the new friction.
    if (c->body) c->body->activate(true);
}

float PhysicsWorld::friction(ColliderId id) const {
    const WorldCollider* c = impl_->get(id);
    return c ? c->object->getFriction() : 0.0f;
}

void PhysicsWorld::ignore_pair(ColliderId a, ColliderId b, bool ignore) {
    WorldCollider* ca = impl_->get(a);
    WorldCollider* cb = impl_->get(b);
    if (!ca || !cb || ca == cb) return;
    // The ignore list is kept per object, so both sides are told. Removing the cached pair also
    // discards its manifold, leaving no old contact for gather_contacts to count.
    ca->object->setIgnoreCollisionCheck(cb->object.get(), ignore);
    cb->object->setIgnoreCollisionCheck(ca->object.get(), ignore);
    if (ignore) {
        if (auto* p0 = ca->object->getBroadphaseHandle())
            if (auto* p1 = cb->object->getBroadphaseHandle())
                impl_->broadphase.getOverlappingPairCache()->removeOverlappingPair(p0, p1, &impl_->dispatcher);
    }
}

// Teleports the collider at once and leaves its velocity alone. A non-finite position cancels the
// call, while an unusable rotation is replaced by the present one so that the move still happens.
void PhysicsWorld::set_pose(ColliderId id, const BodyPose& pose) {
    WorldCollider* c = impl_->get(id);
    if (!c) return;
    if (!finite(pose.position)) {
        log::warn("physics: non-finite position for entity {} ignored", c->owner);
        return;
    }
    BodyPose p = pose;
    const float qlen = glm::length(glm::vec4(p.rotation.x, p.rotation.y, p.rotation.z, p.rotation.w));
    if (!std::isfinite(qlen) || qlen < 1e-6f) {
        log::warn("physics: bad rotation for entity {} ignored; keeping its rotation", c->owner);
        p.rotation = gl(c->object->getWorldTransform().getRotation());
    }
    const btTransform t = impl_->transform_of(*c, p);
    if (c->body) {
        c->body->setCenterOfMassTransform(t);
        // The interpolation transform is moved along with the real one, so Bullet does not take
        // the jump for motion.
        c->body->setInterpolationWorldTransform(t);
        c->body->activate(true);
        // A later recovery should return the body to where it was placed, not to where it stood
        // before the jump.
        c->last_good = t;
    } else {
        c->object->setWorldTransform(t);
        c->object->setInterpolationWorldTransform(t);
    }
    // Queries look objects up by bounding box; refreshing it here lets them find the collider at
    // its new place before the next step.
    impl_->world.updateSingleAabb(c->object.get());
}

BodyPose PhysicsWorld::pose(ColliderId id) const {
    const WorldCollider* c = impl_->get(id);
    if (!c) return {};
    const btTransform& t = c->object->getWorldTransform();
    const glm::quat q = gl(t.getRotation());
    return {gl(t.getOrigin()) - q * c->center, q};
}

void PhysicsWorld::set_velocity(ColliderId id, const glm::vec3& v) {
    WorldCollider* c = impl_->get_body(id);
    if (!c) return;
    if (!finite(v)) {
        log::warn("physics: non-finite velocity for entity {} ignored", c->owner);
        return;
    }
    // The factor is 0 on locked axes and 1 elsewhere. With position_y frozen, (1,2,3) is stored as
    // (1,0,3).
    c->body->setLinearVelocity(bt(v) * c->body->getLinearFactor());
    c->body->activate(true);
}

glm::vec3 PhysicsWorld::velocity(ColliderId id) const {
    const WorldCollider* c = impl_->get_body(id);
    return c ? gl(c->body->getLinearVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::set_angular_velocity(ColliderId id, const glm::vec3& w) {
    WorldCollider* c = impl_->get_body(id);
    if (!c) return;
    if (!finite(w)) {
        log::warn("physics: non-finite angular velocity for entity {} ignored", c->owner);
        return;
    }
    c->body->setAngularVelocity(bt(w) * c->body->getAngularFactor());
    c->body->activate(true);
}

glm::vec3 PhysicsWorld::angular_velocity(ColliderId id) const {
    const WorldCollider* c = impl_->get_body(id);
    return c ? gl(c->body->getAngularVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::add_force(ColliderId id, const glm::vec3& f) {
    WorldCollider* c = impl_->get_body(id);
    if (!c) return;
    if (!finite(f)) {
        log::warn("physics: non-finite force for entity {} ignored", c->owner);
        return;
    }
    // Forces add up until the step: (3,0,0) and then (2,0,0) push as (5,0,0) for one step. A
    // lasting push must be added again before each step.
    c->force += f;
    if (!c->queued) impl_->pushed.push_back(id.index), c->queued = true;
}

void PhysicsWorld::add_torque(ColliderId id, const glm::vec3& t) {
    WorldCollider* c = impl_->get_body(id);
    if (!c) return;
    if (!finite(t)) {
        log::warn("physics: non-finite torque for entity {} ignored", c->owner);
        return;
    }
    c->torque += t;
    if (!c->queued) impl_->pushed.push_back(id.index), c->queued = true;
}

void PhysicsWorld::add_impulse(ColliderId id, const glm::vec3& j) {
    WorldCollider* c = impl_->get_body(id);
    if (!c) return;
    if (!finite(j)) {
        log::warn("physics: non-finite impulse for entity {} ignored", c->owner);
        return;
    }
    // Acts at once, unlike add_force: an impulse of (4,0,0) on mass 2 adds 2 to the x velocity,
    // and velocity() shows it before the next step.
    c->body->applyCentralImpulse(bt(j));
    c->body->activate(true);
}

void PhysicsWorld::move_rotation(ColliderId id, const glm::quat& rotation) {
    if (!impl_->get_body(id)) return;
    // Keeps the position of the collider's frame, not of the shape's centre, so a shape with an
    // offset centre swings around that frame's origin.
    set_pose(id, {pose(id).position, rotation});
}

void PhysicsWorld::set_mass(ColliderId id, float mass) {
    WorldCollider* c = impl_->get_body(id);
    if (!c) return;
    if (!std::isfinite(mass) || mass <= 0.0f) {
        log::warn("physics: body of entity {} given mass {}; using 1", c->owner, mass);
        mass = 1.0f;
    }
    c->mass = mass;
    impl_->apply_mass(*c);
}

float PhysicsWorld::mass(ColliderId id) const {
    const WorldCollider* c = impl_->get_body(id);
    return c ? c->mass : 0.0f;
}

void PhysicsWorld::set_drag(ColliderId id, float drag) {
    WorldCollider* c = impl_->get_body(id);
    if (!c) return;
    if (!std::isfinite(drag)) return log::warn("physics: drag {} for entity {} ignored", drag, c->owner);
    // Negative drag would add speed, so it is taken as none. The raw drag is stored for the getter
    // and for recomputing the damping when dt changes.
    c->linear_drag = std::max(0.0f, drag);
    impl_->apply_damping(*c);
}

float PhysicsWorld::drag(ColliderId id) const {
    const WorldCollider* c = impl_->get_body(id);
    return c ? c->linear_drag : 0.0f;
}

void PhysicsWorld::set_angular_drag(ColliderId id, float drag) {
    WorldCollider* c = impl_->get_body(id);
    if (!c) return;
    if (!std::isfinite(drag)) return log::warn("physics: angular drag {} for entity {} ignored", drag, c->owner);
    c->angular_drag = std::max(0.0f, drag);
    impl_->apply_damping(*c);
}

float PhysicsWorld::angular_drag(ColliderId id) const {
    const WorldCollider* c = impl_->get_body(id);
    return c ? c->angular_drag : 0.0f;
}

void PhysicsWorld::set_gravity_enabled(ColliderId id, bool on) {
    WorldCollider* c = impl_->get_body(id);
    if (!c) return;
    c->gravity = on;
    impl_->apply_gravity(*c);
    c->body->activate(true);
}

bool PhysicsWorld::gravity_enabled(ColliderId id) const {
    const WorldCollider* c = impl_->get_body(id);
    return c && c->gravity;
}

void PhysicsWorld::set_freeze(ColliderId id, std::uint8_t axes) {
    WorldCollider* c = impl_->get_body(id);
    if (!c) return;
    // Bits above the six known axes are dropped, so 0xFF is stored and read back as 0x3F.
    c->freeze = axes & freeze::all;
    impl_->apply_freeze(*c);
    c->body->activate(true);
}

std::uint8_t PhysicsWorld::freeze_axes(ColliderId id) const {
    const WorldCollider* c = impl_->get_body(id);
    return c ? c->freeze : freeze::none;
}

void PhysicsWorld::set_max_angular_speed(ColliderId id, float speed) {
    WorldCollider* c = impl_->get_body(id);
    if (!c) return;
    if (std::isnan(speed)) return log::warn("physics: max angular speed NaN for entity {} ignored", c->owner);
    // Any negative value returns the body to the world default. The new cap is applied by
    // post_step, so a body spinning faster keeps its speed until the next step ends.
    c->max_angular = speed < 0.0f ? -1.0f : speed;
}

float PhysicsWorld::max_angular_speed(ColliderId id) const {
    const WorldCollider* c = impl_->get_body(id);
    if (!c) return 0.0f;
    return c->max_angular >= 0.0f ? c->max_angular : impl_->default_max_angular;
}

bool PhysicsWorld::sleeping(ColliderId id) const {
    const WorldCollider* c = impl_->get_body(id);
    return c && !c->body->isActive();
}

void PhysicsWorld::set_default_max_angular_speed(float speed) {
    // Written as a negated comparison so that NaN, for which every comparison is false, is refused
    // along with negative values.
    if (!(speed >= 0.0f)) return log::warn("physics: default max angular speed {} ignored", speed);
    impl_->default_max_angular = speed;
}

float PhysicsWorld::default_max_angular_speed() const { return impl_->default_max_angular; }

void PhysicsWorld::set_gravity(const glm::vec3& g) {
    if (!finite(g)) return log::warn("physics: non-finite gravity ignored");
    impl_->gravity = g;
    // The bodies opt out of the world's gravity, so this alone would not reach them; the loop
    // below passes the change on and wakes those asleep.
    impl_->world.setGravity(bt(g));
    for (auto index : impl_->bodies) {
        impl_->apply_gravity(*impl_->slots[index]);
        impl_->slots[index]->body->activate(true);
    }
}

glm::vec3 PhysicsWorld::gravity() const { return impl_->gravity; }

// Changes take effect on pairs at the next step, so several calls in a row cost one refresh.
void PhysicsWorld::set_layer_collision(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return log::warn("physics: layer pair {} / {} is out of 0..31", a, b);
    // Writes one direction and is called for both, so layers 3 and 5 change bit 5 of row 3 and bit
    // 3 of row 5. PairFilter depends on that symmetry.
    auto set = [&](int x, int y) {
        impl_->matrix[x] = collide ? impl_->matrix[x] | (1u << y) : impl_->matrix[x] & ~(1u << y);
    };
    const std::uint32_t before = impl_->matrix[a];
    set(a, b);
    set(b, a);
    // Comparing row a is enough, since row b mirrors it. Setting a pair to the state it already
    // has causes no refresh.
    if (impl_->matrix[a] != before) impl_->matrix_dirty = true;
}

bool PhysicsWorld::layers_collide(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (impl_->matrix[a] >> b) & 1u;
}

// Advances the world by dt in a fixed order: forces and damping must be in place before the
// simulation, and contacts are read only after bodies have been checked. The events of the
// previous step are replaced.
void PhysicsWorld::step(float dt) {
    Impl& w = *impl_;
    w.events.clear();
    // `events` was just cleared, so the swap starts it with the waiting exits and leaves `pending`
    // empty. It comes before the dt check, so those exits are delivered even by a step that is
    // ignored.
    w.events.swap(w.pending);
    if (!std::isfinite(dt) || dt <= 0.0f) {
        log::warn("physics: step of {} s ignored", dt);
        return;
    }
    if (w.matrix_dirty) {
        // Rare (a scene switches a layer pair at start): every collider looks for its
        // pairs afresh, so the pairs the matrix now forbids end in this step.
        w.matrix_dirty = false;
        // Empty slots have no Bullet object to reinsert, so they are passed over.
        for (auto& c : w.slots)
            if (c->alive) w.reinsert(*c);
    }
    if (dt != w.damping_dt) {
        w.damping_dt = dt;
        for (auto index : w.bodies) w.apply_damping(*w.slots[index]);
    }
    for (auto index : w.pushed) {
        WorldCollider& c = *w.slots[index];
        // Bullet clears applied forces at the end of a simulation step, so each sum acts once.
        // Waking the body matters as well, because a sleeping one would not move.
        c.body->applyCentralForce(bt(c.force));
        c.body->applyTorque(bt(c.torque));
        c.body->activate(true);
        c.force = c.torque = glm::vec3(0.0f);
        c.queued = false;
    }
    w.pushed.clear();
    // With 0 substeps Bullet advances exactly once by dt, rather than saving up time and
    // interpolating. One call thus gives one set of contacts.
    w.world.stepSimulation(dt, 0, dt);
    w.post_step();
    w.gather_contacts();
}

const std::vector<ContactEvent>& PhysicsWorld::events() const { return impl_->events; }

namespace {

// Direction and length of a query, or nothing when there is nothing to cast.
bool cast_setup(const glm::vec3& origin, const glm::vec3& dir, float max_dist, btVector3& d, float& len) {
    // Infinity is allowed as a distance and is cut to `endless` below; only NaN is refused.
    if (!finite(origin) || !finite(dir) || std::isnan(max_dist)) {
        log::warn("physics: query with non-finite input ignored");
        return false;
    }
    const float l = glm::length(dir);
    if (l < 1e-8f || max_dist <= 0.0f) return false;
    // Dividing by the length makes `len` a true distance: dir (0,0,2) with max_dist 10 gives
    // direction (0,0,1) and a ray of 10 units, not 20.
    d = bt(dir / l);
    len = std::min(max_dist, endless);
    return true;
}

} // namespace

std::optional<RayHit> PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& dir, float max_dist,
                                            std::uint32_t layer_mask, bool include_triggers) const {
    btVector3 d;
    float len;
    if (!cast_setup(origin, dir, max_dist, d, len)) return std::nullopt;
    const QueryFilter filter{layer_mask, include_triggers, bt(origin)};
    RayCollector cb(filter, false, len, bt(origin), d);
    impl_->world.rayTest(bt(origin), bt(origin) + d * len, cb);
    if (cb.hits.empty()) return std::nullopt;
    return cb.hits.front();
}

std::vector<RayHit> PhysicsWorld::raycast_all(const glm::vec3& origin, const glm::vec3& dir, float max_dist,
                                              std::uint32_t layer_mask, bool include_triggers) const {
    btVector3 d;
    float len;
    if (!cast_setup(origin, dir, max_dist, d, len)) return {};
    const QueryFilter filter{layer_mask, include_triggers, bt(origin)};
    RayCollector cb(filter, true, len, bt(origin), d);
    impl_->world.rayTest(bt(origin), bt(origin) + d * len, cb);
    // Bullet reports hits in the order of its tree, so they are sorted by distance, and equal
    // distances by creation order to keep the result repeatable.
    std::sort(cb.hits.begin(), cb.hits.end(), [this](const RayHit& a, const RayHit& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return impl_->slots[a.collider.index]->serial < impl_->slots[b.collider.index]->serial;
    });
    return cb.hits;
}

std::optional<RayHit> PhysicsWorld::sphere_cast(const glm::vec3& origin, float radius, const glm::vec3& dir,
                                                float max_dist, std::uint32_t layer_mask,
                                                bool include_triggers) const {
    btVector3 d;
    float len;
    if (!cast_setup(origin, dir, max_dist, d, len)) return std::nullopt;
    // Too small, negative and non-finite radii are all raised to the minimum, so such a call acts
    // as a very thin sweep instead of failing.
    if (!std::isfinite(radius) || radius < ColliderShape::min_size) radius = ColliderShape::min_size;
    btSphereShape sphere(radius);
    // The inside test looks at the sphere's centre alone. A collider that holds the centre is
    // skipped, while one that the sphere's edge merely reaches at the start can still be reported.
    const QueryFilter filter{layer_mask, include_triggers, bt(origin)};
    SweepCollector cb(filter, len);
    const btTransform from(btQuaternion::getIdentity(), bt(origin));
    const btTransform to(btQuaternion::getIdentity(), bt(origin) + d * len);
    impl_->world.convexSweepTest(&sphere, from, to, cb, 0.0f);
    return cb.best;
}

std::vector<OverlapHit> PhysicsWorld::overlap_sphere(const glm::vec3& center, float radius, std::uint32_t layer_mask,
                                                     bool include_triggers) const {
    if (!finite(center) || !std::isfinite(radius)) {
        log::warn("physics: overlap query with non-finite input ignored");
        return {};
    }
    if (radius <= 0.0f) return {};
    // Sensors ask this hundreds of times a frame: the broadphase finds the candidates
    // and boxes, spheres and capsules are measured directly; only meshes take
    // Bullet's full contact test.
    struct Candidates : btBroadphaseAabbCallback {
        std::vector<const btCollisionObject*> found;
        bool process(const btBroadphaseProxy* proxy) override {
            found.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            return true;
        }
    } candidates;
    const btVector3 c = bt(center), r(radius, radius, radius);
    // The search box is larger than the sphere at its corners, so a candidate found here still
    // needs the exact test below.
    impl_->broadphase.aabbTest(c - r, c + r, candidates);

    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), c));
    const QueryFilter filter{layer_mask, include_triggers, c};
    std::vector<std::pair<std::uint32_t, OverlapHit>> keyed;
    for (const btCollisionObject* o : candidates.found) {
        const WorldCollider* col = user(o);
        if (!col || !col->enabled || !((layer_mask >> col->layer) & 1u) || (col->trigger && !include_triggers)) continue;
        // The sphere's centre is moved into the collider's frame, where the shape is measured. A
        // negative answer sends the collider to the contact test instead.
        const float outside = col->shape->distance_outside(gl(o->getWorldTransform().invXform(c)));
        // Touching exactly does not count: with radius 0.5, a surface 0.4 away is a hit and one at
        // 0.5 is not. A distance of 0 is a hit.
        bool hit = outside >= 0.0f && outside < radius;
        if (outside < 0.0f) {
            OverlapCollector cb(filter, &probe);
            impl_->world.contactPairTest(&probe, const_cast<btCollisionObject*>(o), cb);
            hit = !cb.found.empty();
        }
        if (hit) keyed.push_back({col->serial, OverlapHit{{std::uint32_t(o->getUserIndex()), col->generation}, col->owner}});
    }
    // Sorted by creation number, because the order in which the broadphase finds candidates
    // depends on its tree and can change as things move.
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<OverlapHit> out;
    out.reserve(keyed.size());
    for (auto& k : keyed) out.push_back(k.second);
    return out;
}

} // namespace lp
