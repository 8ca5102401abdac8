/*
 * Finds which pairs began, kept on or stopped touching by merging two sorted lists. add_touching
 * gathers the pairs of one step, then finish_step compares them with previous_ and puts them in
 * its place. previous_ must stay sorted between steps for the merge to work.
 */
#include "platform/physics/ContactTracker.h"

#include <algorithm>

namespace lp {

void ContactTracker::add_touching(const Side& x, const Side& y, bool trigger) {
    Pair p;
    p.trigger = trigger;
    p.a = x.serial < y.serial ? x : y;
    p.b = x.serial < y.serial ? y : x;
    // Serials 7 and 3, given in either order, put 3 in the high half and 7 in the low half.
    p.key = (std::uint64_t(p.a.serial) << 32) | p.b.serial;
    current_.push_back(p);
}

ContactEvent ContactTracker::event(const Pair& p, ContactKind trigger_kind, ContactKind collision_kind) {
    return ContactEvent{p.trigger ? trigger_kind : collision_kind, p.a.id, p.b.id, p.a.owner, p.b.owner};
}

void ContactTracker::finish_step(std::vector<ContactEvent>& out) {
    // Sorting puts equal pairs side by side, which both unique and the merge below depend on.
    std::sort(current_.begin(), current_.end());
    // A pair may touch through more than one manifold (a mesh against a body).
    current_.erase(std::unique(current_.begin(), current_.end(), [](const Pair& l, const Pair& r) { return l.same(r); }),
                   current_.end());

    std::size_t i = 0, j = 0;
    while (i < previous_.size() || j < current_.size()) {
        // Previous keys 1 and 3 against current keys 2 and 3 give exit 1, enter 2, stay 3. A pair
        // whose trigger flag changed counts as two different pairs, so it gets an exit and an
        // enter.
        if (j == current_.size() || (i < previous_.size() && previous_[i] < current_[j])) {
            out.push_back(event(previous_[i++], ContactKind::trigger_exit, ContactKind::collision_exit));
        } else if (i == previous_.size() || current_[j] < previous_[i]) {
            out.push_back(event(current_[j++], ContactKind::trigger_enter, ContactKind::collision_enter));
        } else {
            out.push_back(event(current_[j++], ContactKind::trigger_stay, ContactKind::collision_stay));
            ++i;
        }
    }
    previous_.swap(current_);
    current_.clear();
}

// Only previous_ is searched, so this belongs between steps, when no gathered pairs are waiting.
void ContactTracker::drop(std::uint32_t serial, std::vector<ContactEvent>& out) {
    auto gone = [serial](const Pair& p) { return p.a.serial == serial || p.b.serial == serial; };
    for (const auto& p : previous_)
        if (gone(p)) out.push_back(event(p, ContactKind::trigger_exit, ContactKind::collision_exit));
    previous_.erase(std::remove_if(previous_.begin(), previous_.end(), gone), previous_.end());
}

} // namespace lp
