/*
 * Forwards the camera effects to camera_fx() and registers each under one operation name in two
 * forms. The short forms fill in the component's own colour or strength and call the longer ones,
 * so each effect reaches camera_fx() in one place. They differ in argument count: fade takes
 * (seconds) or (color, seconds).
 */
#include "platform/extras/ScreenEffects.h"

#include "platform/scene3d/CameraEffects.h"

LP_BEHAVIOUR(lp::ScreenEffects, lp::ScreenEffects) {
    using S = lp::ScreenEffects;
    c.field<&S::fade_color>("fade_color");
    c.field<&S::flash_color>("flash_color");
    c.field<&S::hit_color>("hit_color");
    c.field<&S::shake_strength>("shake_strength");
    c.op<&S::fade>("fade");
    c.op<&S::fade_through>("fade");
    c.op<&S::flash>("flash");
    c.op<&S::flash_with>("flash");
    c.op<&S::hit_flash>("hit_flash");
    c.op<&S::hit_flash_with>("hit_flash");
    c.op<&S::shake>("shake");
    c.op<&S::shake_with>("shake");
}

namespace lp {

void ScreenEffects::fade_through(Color color, float seconds) {
    camera_fx().fade(color, seconds);
}

void ScreenEffects::flash_with(Color color, float seconds) {
    camera_fx().flash(color, seconds);
}

void ScreenEffects::hit_flash_with(Color color, float seconds) {
    camera_fx().hit_flash(color, seconds);
}

void ScreenEffects::shake_with(float seconds, float strength) {
    camera_fx().shake(seconds, strength);
}

} // namespace lp
