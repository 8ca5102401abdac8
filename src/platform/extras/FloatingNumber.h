#pragma once
// A damage number hanging over a hit: it shows its value in the template's world
// label, rises, fades over the second half of its life and then destroys its entity.
// Runs on scaled time, so numbers freeze with the rest of the fight in the pause menu.
// A template may carry its own FloatingNumber to choose rise and lifetime (the
// critical hit's number lives longer); one without gets the defaults.
#include "platform/core/Asset.h"
#include "platform/core/Behaviour.h"

namespace lp {

class WorldLabel;

class FloatingNumber : public Behaviour {
public:
    float rise = 1.5f;     // world units per second
    float lifetime = 1.0f; // seconds

    // Copies `number_template` at a world position showing `value`; nullptr (logged)
    // when the template is empty or has no world label.
    static FloatingNumber* spawn(const Prefab& number_template, std::int32_t value, const Vec3& world_position);

    float age() const { return age_; }
    // 1 while fresh, falling to 0 at the end of its life.
    float opacity() const;

    void on_create() override;
    void on_update() override;

private:
    WorldLabel* label() const;
    float age_ = 0;
    float base_alpha_ = 1;
};

} // namespace lp
