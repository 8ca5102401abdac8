#pragma once
// The scene's damage numbers: the templates for an ordinary and a critical hit (each
// an entity with a WorldLabel, optionally a FloatingNumber for its rise and life),
// so scene events and the fighters can show a number at a world position.
#include "platform/core/Asset.h"
#include "platform/core/Behaviour.h"

namespace lp {

class DamageNumbers : public Behaviour {
public:
    Prefab number_template;
    Prefab critical_template;  // empty: critical hits use number_template
    Vec3 offset{0, 0, 0};      // added to every position (above the head, say)

    void spawn(std::int32_t value, Vec3 world_position);
    void spawn_critical(std::int32_t value, Vec3 world_position);
};

} // namespace lp
