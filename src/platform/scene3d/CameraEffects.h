#pragma once
// What the camera effects put on the screen: a fade through a colour (rising over the
// first half, falling over the second, so a scene can load at the darkest moment), a
// white flash, a coloured hit flash when the player is struck, and a shake that
// moves the camera. Game behaviours drive it through lp::camera_fx(); the render
// system ticks it with unscaled time every frame (headless too, so scripts see the
// same state) and draws it.
#include "platform/core/Math.h"

namespace lp {

class CameraEffects {
public:
    static constexpr float default_shake_strength = 0.25f;

    void fade(Color color, float seconds);
    void flash(Color color, float seconds);
    void hit_flash(Color color, float seconds);
    void shake(float seconds, float strength = default_shake_strength);
    void clear();

    void tick(float unscaled_dt);

    // 0..1 how covered the screen is by the fade right now; 0.5 of the way in is fully covered.
    float fade_amount() const;
    bool fading() const { return fade_.left > 0; }
    // The colour over the whole view (alpha = strength) of the fade, flash and hit flash.
    Vec4 fade_overlay() const;    // drawn over the UI too
    Vec4 flash_overlay() const;   // flash and hit flash, under the UI
    // The camera's offset in its own right/up axes (world units); zero when still.
    Vec2 shake_offset() const;
    bool shaking() const { return shake_left_ > 0; }

private:
    struct Timed {
        Color color;
        float total = 0, left = 0;
        float progress() const { return total > 0 ? 1.f - left / total : 1.f; }
    };
    Timed fade_, flash_, hit_;
    float shake_total_ = 0, shake_left_ = 0, shake_strength_ = 0, clock_ = 0;
};

// The one set of camera effects of the running game.
CameraEffects& camera_fx();

} // namespace lp
