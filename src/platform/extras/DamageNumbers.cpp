/*
 * Adds the configured offset to the hit's position and hands the chosen template to
 * FloatingNumber::spawn, which copies it and logs an empty one. The returned pointer is dropped,
 * because a number ends its own life.
 */
#include "platform/extras/DamageNumbers.h"

#include "platform/extras/FloatingNumber.h"

LP_BEHAVIOUR(lp::DamageNumbers, lp::DamageNumbers) {
    using D = lp::DamageNumbers;
    c.field<&D::number_template>("number_template");
    c.field<&D::critical_template>("critical_template");
    c.field<&D::offset>("offset");
    c.op<&D::spawn>("spawn");
    c.op<&D::spawn_critical>("spawn_critical");
}

namespace lp {

void DamageNumbers::spawn(std::int32_t value, Vec3 world_position) {
    FloatingNumber::spawn(number_template, value, world_position + offset);
}

void DamageNumbers::spawn_critical(std::int32_t value, Vec3 world_position) {
    FloatingNumber::spawn(critical_template ? critical_template : number_template, value, world_position + offset);
}

} // namespace lp
