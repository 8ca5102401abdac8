/*
 * Exposes the sky, fog and ambient settings to scene files and ops, and tracks which enabled
 * instance is in force. on_enable appends to a shared list and on_disable removes from it, while
 * current() reads its front.
 */
#include "platform/scene3d/Environment.h"

#include <algorithm>
#include <vector>

namespace lp {
namespace {
std::vector<Environment*>& live() {
    static std::vector<Environment*> v;
    return v;
}
} // namespace

LP_BEHAVIOUR(Environment, Behaviour) {
    c.field<&Environment::sky>("sky");
    c.field<&Environment::sky_top>("sky_top");
    c.field<&Environment::sky_horizon>("sky_horizon");
    c.field<&Environment::sky_bottom>("sky_bottom");
    c.field<&Environment::fog>("fog");
    c.field<&Environment::fog_color>("fog_color");
    c.field<&Environment::fog_start>("fog_start");
    c.field<&Environment::fog_end>("fog_end");
    c.field<&Environment::ambient>("ambient");
    c.op<&Environment::set_fog>("set_fog");
    c.op<&Environment::set_fog_color>("set_fog_color");
    c.op<&Environment::set_fog_start>("set_fog_start");
    c.op<&Environment::set_fog_end>("set_fog_end");
    c.op<&Environment::set_fog_range>("set_fog_range");
    c.op<&Environment::set_sky>("set_sky");
    c.op<&Environment::set_sky_colors>("set_sky_colors");
    c.op<&Environment::set_ambient>("set_ambient");
}

// When the front one is disabled, the next enabled longest ago takes over; null when none is
// enabled, so callers must check.
Environment* Environment::current() { return live().empty() ? nullptr : live().front(); }

void Environment::set_sky_colors(Color top, Color horizon, Color bottom) {
    sky_top = top;
    sky_horizon = horizon;
    sky_bottom = bottom;
}

void Environment::on_enable() { live().push_back(this); }
// Must run before the object dies, since the list holds bare pointers.
void Environment::on_disable() { std::erase(live(), this); }

} // namespace lp
