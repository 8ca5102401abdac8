/*
 * Registers the light's fields and its two run-time ops; kind and range have fields but no op.
 */
#include "platform/scene3d/Light.h"

namespace lp {

LP_BEHAVIOUR(Light, Behaviour) {
    c.field<&Light::kind>("kind");
    c.field<&Light::color>("color");
    c.field<&Light::intensity>("intensity");
    c.field<&Light::range>("range");
    c.op<&Light::set_color>("set_color");
    c.op<&Light::set_intensity>("set_intensity");
}

} // namespace lp
