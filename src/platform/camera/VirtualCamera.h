#pragma once
// A place the main camera can be: an orbit behind the player, the first-person eye,
// a fixed view of a stall. Virtual cameras are switched by activating one entity and
// deactivating the others; the director puts the main camera where the live one is.
// The live one is the active camera with the highest priority; among equals, the one
// enabled last (so activating a camera makes it the view).
#include "platform/core/Behaviour.h"

#include <vector>

namespace lp {

class VirtualCamera : public Behaviour {
public:
    std::int32_t priority = 0;

    // Puts this camera's own entity where it should be now (from its target and axis
    // values). Called by the director right before the main camera copies it.
    virtual void place() {}

    void set_priority(std::int32_t p) { priority = p; }

    // The live virtual camera, or nullptr when none is active.
    static VirtualCamera* live();

    void on_enable() override;
    void on_disable() override;
};

} // namespace lp
