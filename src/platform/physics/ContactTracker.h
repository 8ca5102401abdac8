#pragma once
// Turns "which pairs touch after this step" into enter / stay / exit events by
// comparing with the step before. Pairs are ordered by the creation serials of
// their two colliders, so the same scene always reports in the same order.
#include "platform/physics/PhysicsTypes.h"

#include <cstdint>
#include <vector>

namespace lp {

class ContactTracker {
public:
    struct Side {
        std::uint32_t serial = 0;
        ColliderId id;
        std::uint64_t owner = 0;
    };

    // Collect the pairs touching after a step; order of the two sides does not matter.
    void add_touching(const Side& x, const Side& y, bool trigger);
    // Compare the collected pairs with the previous step's, append the events and
    // make the collected set the new "previous".
    void finish_step(std::vector<ContactEvent>& out);
    // A collider stops taking part (disabled or removed): exits for all its pairs.
    void drop(std::uint32_t serial, std::vector<ContactEvent>& out);
    std::size_t touching_count() const { return previous_.size(); }

private:
    struct Pair {
        std::uint64_t key = 0; // lower serial in the high half
        bool trigger = false;
        Side a, b;
        bool operator<(const Pair& o) const { return key != o.key ? key < o.key : trigger < o.trigger; }
        bool same(const Pair& o) const { return key == o.key && trigger == o.trigger; }
    };
    static ContactEvent event(const Pair& p, ContactKind trigger_kind, ContactKind collision_kind);

    std::vector<Pair> previous_;
    std::vector<Pair> current_;
};

} // namespace lp
