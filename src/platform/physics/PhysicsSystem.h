#pragma once
// Puts the scene's colliders and rigid bodies into a PhysicsWorld and runs it inside
// the engine's physics steps. Each step:
//   1. new or changed colliders and bodies are built; colliders and bodies whose
//      transform was written since the last step are moved there (see RigidBody.h);
//   2. the world advances 0.02 s;
//   3. every body's pose is written to its entity's transform;
//   4. contacts go to every active behaviour on each side's entity, pair by pair in
//      a fixed order: exits first (in the order the pairs began), then enters and
//      stays. A trigger pair stays every step it overlaps. The other side's tag is
//      read when the call is made.
// Pairs are kept per pair of collider components, so a collider rebuilt in the world
// (new size, new body) goes on staying instead of leaving and entering again.
//
// Which pairs make events: any overlapping pair where at least one collider is a
// trigger, static ones and transform-moved ones included (a bait tweened into a fish
// trigger counts); two solid colliders where at least one has a body make collision
// enter and stay. Colliders of one entity, and the colliders of one body, never pair.
//
// A collider that is disabled, deactivated or destroyed ends its pairs at that moment:
// the other side gets its exit at once, while both entities still exist, and the side
// that is going away gets none.
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"

#include <cstdint>
#include <unordered_set>
#include <vector>

namespace lp {

class Collider;
class RigidBody;

class PhysicsSystem : public Subsystem {
public:
    int order() const override { return -10; }  // bodies are written back before other step work
    void on_engine_start(Engine& engine) override { engine_ = &engine; }
    void physics_step(float dt) override;

    // The physics system of the current engine, or nullptr.
    static PhysicsSystem* current();

    PhysicsWorld& world() { return world_; }
    const PhysicsWorld& world() const { return world_; }

    // Brings the world up to date with the scene now (normally before each step, and
    // before the first query of a frame).
    void sync();
    // What a query does first: builds new colliders, and syncs once per frame.
    void prepare_query();

    // Switched from code, for the whole game (kept across scene loads).
    void set_layer_collision(int a, int b, bool collide) { world_.set_layer_collision(a, b, collide); }
    bool layers_collide(int a, int b) const { return world_.layers_collide(a, b); }
    void set_default_max_angular_speed(float radians_per_second) {
        world_.set_default_max_angular_speed(radians_per_second);
    }

    // The collider component behind a world collider (nullptr when gone).
    Collider* collider(ColliderId id) const;
    // Pairs touching after the last step (trigger and solid).
    std::size_t touching_count() const { return touching_.size(); }

    // ---- component plumbing
    void add(Collider& c);
    void remove(Collider& c);
    void set_live(Collider& c, bool live);
    void add(RigidBody& b);
    void remove(RigidBody& b);
    void set_live(RigidBody& b);
    void build_pending();

private:
    struct PairKey {
        std::uint64_t a = 0, b = 0;  // collider component ids, in the world's order
        bool trigger = false;
        bool operator==(const PairKey&) const = default;
    };
    struct PairHash {
        std::size_t operator()(const PairKey& k) const {
            return std::size_t(k.a * 0x9E3779B97F4A7C15ull ^ (k.b + 0x632BE59BD9B4E019ull) ^ (k.trigger ? 1 : 0));
        }
    };
    enum class Phase { enter, stay, exit };
    struct Delivery {
        Phase phase;
        PairKey key;
    };

    static Collider* from_owner(std::uint64_t owner);
    void bind(Collider& c, ColliderId id);
    void drop(ColliderId& id);  // removes from the world and forgets the slot
    void mark(Collider& c);
    void mark(RigidBody& b);
    void mark_subtree(Entity& e);
    void build_body(RigidBody& b);
    void build_collider(Collider& c);
    ColliderDesc desc_for(Collider& c);
    void keep_apart(Collider& c, RigidBody& owner);
    void sync_collider(Collider& c);
    void sync_body(RigidBody& b);
    void write_back();
    void gather_contacts();
    void deliver(Phase phase, const PairKey& key, bool skip_leaving);
    static void call_side(Phase phase, bool trigger, Collider& self, Collider& other);
    void end_pairs(Collider& c);

    Engine* engine_ = nullptr;
    PhysicsWorld world_;
    std::vector<Collider*> colliders_;
    std::vector<Collider*> slots_;  // by world slot: the component behind each world collider
    std::vector<RigidBody*> bodies_;
    std::vector<Collider*> pending_colliders_;
    std::vector<RigidBody*> pending_bodies_;
    std::uint64_t synced_frame_ = ~0ull;

    std::vector<PairKey> touching_;  // in the order the world reported them
    std::unordered_set<PairKey, PairHash> touching_set_;
    std::vector<PairKey> now_;
    std::unordered_set<PairKey, PairHash> now_set_;
    std::vector<Delivery> deliveries_;
};

} // namespace lp
