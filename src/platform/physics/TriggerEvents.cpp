/*
 * Turns trigger contacts that pass the tag filter into scene events, counting the enters.
 */
#include "platform/physics/TriggerEvents.h"

#include <algorithm>

namespace lp {

LP_BEHAVIOUR(TriggerEvents, Behaviour) {
    c.field<&TriggerEvents::tags>("tags");
    c.field<&TriggerEvents::enters>("enters");
    c.field<&TriggerEvents::on_enter>("on_enter");
    c.field<&TriggerEvents::on_exit>("on_exit");
    c.field<&TriggerEvents::on_count>("on_count");
}

// The null test comes first because the handlers dereference other.
bool TriggerEvents::wanted(const Contact& c) const {
    return c.other && (tags.empty() || std::find(tags.begin(), tags.end(), c.other_tag()) != tags.end());
}

void TriggerEvents::on_trigger_enter(const Contact& c) {
    if (!wanted(c)) return;
    // Counted before raising, so on_count carries this enter too; exits never lower it.
    ++enters;
    on_enter.raise(Value{c.other->path()});
    on_count.raise(Value{std::to_string(enters)});
}

void TriggerEvents::on_trigger_exit(const Contact& c) {
    if (wanted(c)) on_exit.raise(Value{c.other->path()});
}

} // namespace lp
