/*
 * Starts an entity move through the tween layer and keeps its handle, so that the move can later
 * be killed or queried; the settings and both calls are registered by name.
 */
#include "platform/tween/PositionTween.h"

#include "platform/tween/EaseField.h"
#include "platform/tween/EntityTweens.h"

namespace lp {

LP_BEHAVIOUR(PositionTween, Behaviour) {
    c.field<&PositionTween::to>("to");
    c.field<&PositionTween::seconds>("seconds");
    c.field<&PositionTween::delay>("delay");
    c.field<&PositionTween::ease>("ease");
    c.field<&PositionTween::local>("local");
    c.field<&PositionTween::unscaled>("unscaled");
    c.field<&PositionTween::play_on_start>("play_on_start");
    c.op<&PositionTween::play>("play");
    c.op<&PositionTween::kill>("kill");
}

void PositionTween::play() {
    handle_ = local ? tween::move_local(entity(), to, seconds) : tween::move(entity(), to, seconds);
    // Chained straight onto the start, because a delay is taken only while the tween has not
    // begun.
    handle_.ease(ease).delay(delay).unscaled(unscaled);
}

void PositionTween::on_start() {
    if (play_on_start) play();
}

} // namespace lp
