#pragma once
// A picture on a canvas (UiImage, to keep it apart from the renderer's pixel images):
// a sprite by name (no sprite: a plain colour box), tinted by `color`. A fill shows only part of it,
// `fill_amount` 0..1: horizontal from the left (from the right with fill_from_end), vertical from the bottom
// (from the top), or radial as a pie from 12 o'clock clockwise (counter-clockwise). `cross_fade_to` shows a
// new sprite over the old one, fading in over the given seconds of real time (a shop picture keeps fading
// while the game is paused).
#include "platform/core/Behaviour.h"

namespace lp {

enum class ImageFill { none, horizontal, vertical, radial };

class UiImage : public Behaviour {
public:
    std::string sprite;
    Color color{1, 1, 1, 1};
    ImageFill fill_method = ImageFill::none;
    float fill_amount = 1;
    bool fill_from_end = false;
    bool preserve_aspect = false;
    bool raycast_target = true;

    void set_sprite(std::string s);
    void set_color(Color c) { color = c; }
    void set_fill_amount(float f);
    void set_raycast_target(bool on) { raycast_target = on; }
    void cross_fade_to(std::string next, float seconds);

    // While a cross-fade runs: the sprite fading out, and how far the new one is in (0..1).
    bool fading() const { return fade_total_ > 0; }
    const std::string& fade_from() const { return fade_from_; }
    float fade_progress() const;

    void on_update() override;

private:
    std::string fade_from_;
    float fade_total_ = 0;
    float fade_elapsed_ = 0;
};

} // namespace lp
