#pragma once
// The camera effects as operations scene events and game code can call: a fade
// through a colour (the screen covers over the first half of the time and clears
// over the second, so a scene can change at the darkest moment: 1.6 s = 0.8 in, 0.8
// out), a flash, a coloured hit flash when the player is struck, and a shake for a
// while at the default strength or a given one. They drive lp::camera_fx(), which
// runs on unscaled time, so a fade started from the pause menu still plays.
#include "platform/core/Behaviour.h"
#include "platform/scene3d/CameraEffects.h"

namespace lp {

class ScreenEffects : public Behaviour {
public:
    Color fade_color{0, 0, 0, 1};
    Color flash_color{1, 1, 1, 1};
    Color hit_color{1, 0, 0, 1};
    float shake_strength = CameraEffects::default_shake_strength;  // world units at the start

    void fade(float seconds) { fade_through(fade_color, seconds); }
    void fade_through(Color color, float seconds);
    void flash(float seconds) { flash_with(flash_color, seconds); }
    void flash_with(Color color, float seconds);
    void hit_flash(float seconds) { hit_flash_with(hit_color, seconds); }
    void hit_flash_with(Color color, float seconds);
    void shake(float seconds) { shake_with(seconds, shake_strength); }
    void shake_with(float seconds, float strength);
};

} // namespace lp
