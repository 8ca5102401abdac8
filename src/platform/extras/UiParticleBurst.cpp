/*
 * Keeps a list of particles that play() fills, on_update moves and ages, and append_draw_items
 * reads without changing. A particle leaves the list in the update where its age reaches its life,
 * so what is drawn has some life left.
 */
#include "platform/extras/UiParticleBurst.h"

#include "platform/core/Engine.h"

#include <algorithm>
#include <cmath>

LP_BEHAVIOUR(lp::UiParticleBurst, lp::UiParticleBurst) {
    using U = lp::UiParticleBurst;
    c.field<&U::sprite>("sprite");
    c.field<&U::count>("count");
    c.field<&U::lifetime>("lifetime");
    c.field<&U::speed_min>("speed_min");
    c.field<&U::speed_max>("speed_max");
    c.field<&U::spread>("spread");
    c.field<&U::gravity>("gravity");
    c.field<&U::size>("size");
    c.field<&U::color>("color");
    c.field<&U::play_on_enable>("play_on_enable");
    c.op<&U::play>("play");
    c.op<&U::stop>("stop");
}

namespace lp {

void UiParticleBurst::play() {
    // A negative count throws nothing. Particles still flying are kept, so playing twice overlaps
    // two bursts.
    const int n = std::max(0, count);
    for (int i = 0; i < n; ++i) {
        // 90 degrees is straight up because offsets have y up; a spread of 120 gives angles from
        // 30 to 150.
        const float angle = glm::radians(90.0f + rng_.range_float(-spread * 0.5f, spread * 0.5f));
        const float speed = rng_.range_float(speed_min, speed_max);
        Particle p;
        p.velocity = Vec2(std::cos(angle), std::sin(angle)) * speed;
        // A little spread in life so the burst does not vanish all in one frame.
        p.life = std::max(0.01f, lifetime * rng_.range_float(0.75f, 1.0f));
        particles_.push_back(p);
    }
}

void UiParticleBurst::on_enable() {
    if (play_on_enable) play();
}

void UiParticleBurst::on_update() {
    const float dt = time().unscaled_delta;
    if (dt <= 0 || particles_.empty()) return;
    for (Particle& p : particles_) {
        p.velocity.y += gravity * dt;
        p.offset += p.velocity * dt;
        p.age += dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
}

void UiParticleBurst::append_draw_items(const UiRect& at, float scale, UiDrawList& out) const {
    const Vec2 centre = at.center();
    for (const Particle& p : particles_) {
        // Halfway through its life left is 0.5: the side is 0.75 of full size and the alpha is
        // halved.
        const float left = 1.0f - p.age / p.life;
        const float side = size * scale * (0.5f + 0.5f * left);
        UiDrawItem item;
        item.kind = UiDrawItem::Kind::image;
        item.rect = {centre + p.offset * scale - Vec2(side * 0.5f), Vec2(side)};
        item.clip = {Vec2(0), out.screen_size};
        item.color = color;
        item.color.a *= left;
        item.sprite = sprite;
        item.preserve_aspect = true;
        item.entity = entity_ptr();
        out.items.push_back(std::move(item));
    }
}

} // namespace lp
