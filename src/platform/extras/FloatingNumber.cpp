/*
 * Turns a template into a number that looks after itself. spawn copies the template, writes the
 * value and makes sure a FloatingNumber is attached; after that on_update moves, fades and finally
 * destroys the entity.
 */
#include "platform/extras/FloatingNumber.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene3d/WorldLabel.h"

#include <algorithm>

LP_BEHAVIOUR(lp::FloatingNumber, lp::FloatingNumber) {
    c.field<&lp::FloatingNumber::rise>("rise");
    c.field<&lp::FloatingNumber::lifetime>("lifetime");
}

namespace lp {

FloatingNumber* FloatingNumber::spawn(const Prefab& number_template, std::int32_t value, const Vec3& world_position) {
    if (!number_template) {
        log::warn("damage numbers: no template to show {} with", value);
        return nullptr;
    }
    Entity* e = number_template.spawn(world_position, Quat(1, 0, 0, 0));
    if (!e) return nullptr;
    auto* text = e->get_in_children<WorldLabel>(true);
    if (!text) {
        log::warn("damage numbers: template '{}' has no WorldLabel", number_template.name());
        // The copy is already in the scene here, so it has to be removed or an entity without text
        // would stay behind.
        e->destroy();
        return nullptr;
    }
    text->set_text(std::to_string(value));
    auto* number = e->get<FloatingNumber>();
    if (!number) number = e->add<FloatingNumber>();
    return number;
}

WorldLabel* FloatingNumber::label() const {
    return entity().get_in_children<WorldLabel>(true);
}

void FloatingNumber::on_create() {
    if (WorldLabel* l = label()) base_alpha_ = l->color.a;
}

float FloatingNumber::opacity() const {
    // Also keeps the division by half below away from zero.
    if (lifetime <= 0) return 0;
    const float half = lifetime * 0.5f;
    // With lifetime 1, age 0.25 gives 1.5, clamped to 1; age 0.75 gives 0.5.
    return std::clamp(1.0f - (age_ - half) / half, 0.0f, 1.0f);
}

void FloatingNumber::on_update() {
    const float dt = time().delta;
    age_ += dt;
    entity().translate(Vec3(0, rise * dt, 0), false);
    // Scaled from the template's own alpha, so a half-transparent label never turns brighter.
    if (WorldLabel* l = label()) l->color.a = base_alpha_ * opacity();
    if (age_ >= lifetime && !entity().pending_destroy()) entity().destroy();
}

} // namespace lp
