/*
 * Registers the marker's fields and ops, and on submit passes the entity's position and forward to
 * the renderer with the sector's current values.
 */
#include "platform/scene3d/GroundArc.h"

namespace lp {

LP_BEHAVIOUR(GroundArc, Renderable) {
    c.field<&GroundArc::radius>("radius");
    c.field<&GroundArc::angle>("angle");
    c.field<&GroundArc::fill>("fill");
    c.field<&GroundArc::color>("color");
    c.op<&GroundArc::set_fill>("set_fill");
    c.op<&GroundArc::set_color>("set_color");
}

void GroundArc::submit(RenderCache& cache) {
    cache.renderer().ground_arc(entity().position(), entity().forward(), radius, angle, fill, color.vec());
}

} // namespace lp
