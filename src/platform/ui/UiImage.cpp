/*
 * Holds a picture's sprite and fill and keeps the timer of a cross-fade. cross_fade_to puts the
 * new sprite in place at once and remembers the old one, and on_update adds real time until the
 * total is reached. A total of 0 means that no fade runs.
 */
#include "platform/ui/UiImage.h"

#include "platform/core/Engine.h"

#include <algorithm>
#include <cmath>

namespace lp {

void UiImage::set_sprite(std::string s) {
    sprite = std::move(s);
    fade_total_ = 0; // a sprite set outright ends any fade
}

void UiImage::set_fill_amount(float f) {
    // clamp would let NaN through; infinity also becomes 0 here, not 1.
    fill_amount = std::isfinite(f) ? std::clamp(f, 0.0f, 1.0f) : 0.0f;
}

void UiImage::cross_fade_to(std::string next, float seconds) {
    // Negated so that NaN, like zero and negative times, switches at once.
    if (!(seconds > 0)) return set_sprite(std::move(next));
    // Must come before sprite is overwritten. A fade begun during another starts from that one's
    // new sprite, not from the mix on the screen.
    fade_from_ = sprite;
    sprite = std::move(next);
    fade_total_ = seconds;
    fade_elapsed_ = 0;
}

float UiImage::fade_progress() const {
    return fade_total_ > 0 ? std::clamp(fade_elapsed_ / fade_total_, 0.0f, 1.0f) : 1.0f;
}

void UiImage::on_update() {
    if (fade_total_ <= 0) return;
    fade_elapsed_ += Engine::current().time().unscaled_delta;
    if (fade_elapsed_ >= fade_total_) {
        fade_total_ = 0;
        fade_from_.clear();
    }
}

} // namespace lp

LP_ENUM(lp::ImageFill, "none", "horizontal", "vertical", "radial");

LP_BEHAVIOUR(lp::UiImage, lp::Behaviour) {
    c.field<&lp::UiImage::sprite>("sprite");
    c.field<&lp::UiImage::color>("color");
    c.field<&lp::UiImage::fill_method>("fill_method");
    c.field<&lp::UiImage::fill_amount>("fill_amount");
    c.field<&lp::UiImage::fill_from_end>("fill_from_end");
    c.field<&lp::UiImage::preserve_aspect>("preserve_aspect");
    c.field<&lp::UiImage::raycast_target>("raycast_target");
    c.op<&lp::UiImage::set_sprite>("set_sprite");
    c.op<&lp::UiImage::set_color>("set_color");
    c.op<&lp::UiImage::set_fill_amount>("set_fill_amount");
    c.op<&lp::UiImage::set_raycast_target>("set_raycast_target");
    c.op<&lp::UiImage::cross_fade_to>("cross_fade_to");
}
