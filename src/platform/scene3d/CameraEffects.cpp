#include "platform/scene3d/CameraEffects.h"

#include <algorithm>
#include <cmath>

namespace lp {

CameraEffects& camera_fx() {
    static CameraEffects fx;
    return fx;
}

void CameraEffects::fade(Color color, float seconds) { fade_ = {color, std::max(seconds, 0.f), std::max(seconds, 0.f)}; }
void CameraEffects::flash(Color color, float seconds) { flash_ = {color, std::max(seconds, 0.f), std::max(seconds, 0.f)}; }
void CameraEffects::hit_flash(Color color, float seconds) { hit_ = {color, std::max(seconds, 0.f), std::max(seconds, 0.f)}; }

void CameraEffects::shake(float seconds, float strength) {
    shake_total_ = shake_left_ = std::max(seconds, 0.f);
    shake_strength_ = strength;
}

void CameraEffects::clear() { *this = CameraEffects(); }

void CameraEffects::tick(float dt) {
    if (dt <= 0) return;
    clock_ += dt;
    for (Timed* t : {&fade_, &flash_, &hit_}) t->left = std::max(0.f, t->left - dt);
    shake_left_ = std::max(0.f, shake_left_ - dt);
}

float CameraEffects::fade_amount() const {
    if (fade_.left <= 0) return 0;
    float p = fade_.progress();
    return p < 0.5f ? p * 2 : (1 - p) * 2;
}

Vec4 CameraEffects::fade_overlay() const {
    Vec4 c = fade_.color.vec();
    return {c.r, c.g, c.b, c.a * fade_amount()};
}

Vec4 CameraEffects::flash_overlay() const {
    // A flash starts at full strength and dies away; the hit flash is a softer tint.
    auto strength = [](const Timed& t, float peak) { return t.left > 0 ? peak * (1 - t.progress()) : 0.f; };
    float fa = strength(flash_, flash_.color.a), ha = strength(hit_, 0.6f * hit_.color.a);
    if (fa <= 0 && ha <= 0) return Vec4(0);
    float a = fa + ha * (1 - fa);
    Vec3 rgb = (Vec3(flash_.color.r, flash_.color.g, flash_.color.b) * fa +
                Vec3(hit_.color.r, hit_.color.g, hit_.color.b) * ha * (1 - fa)) /
               a;
    return {rgb, a};
}

Vec2 CameraEffects::shake_offset() const {
    if (shake_left_ <= 0 || shake_total_ <= 0) return Vec2(0);
    // Two unrelated wobbles, dying away linearly: jittery, but no random numbers taken
    // from the game's generator (a replay stays the same with or without a window).
    float k = shake_strength_ * (shake_left_ / shake_total_);
    return {k * std::sin(clock_ * 71.f) * std::cos(clock_ * 13.f), k * std::sin(clock_ * 53.f + 1.3f)};
}

} // namespace lp
