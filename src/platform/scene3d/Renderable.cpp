/*
 * Binds the enable switch by name for the abstract drawable base.
 */
#include "platform/scene3d/Renderable.h"

namespace lp {

LP_BEHAVIOUR(Renderable, Behaviour) { c.op<&Renderable::set_enabled>("set_enabled"); }

} // namespace lp
