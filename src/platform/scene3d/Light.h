#pragma once
// Light for the night market: lantern point lights (warm, short range) and one sun
// (the moon at night: a direction from the entity's forward, no position). The frame
// takes the first enabled sun and the 8 lanterns nearest the camera.
#include "platform/core/Behaviour.h"

namespace lp {

enum class LightKind { point, sun };

class Light : public Behaviour {
public:
    LightKind kind = LightKind::point;
    Color color{1, 0.75f, 0.4f, 1};
    float intensity = 1.5f;
    float range = 6;

    void set_color(Color c) { color = c; }
    void set_intensity(float i) { intensity = i; }
};

} // namespace lp

LP_ENUM(lp::LightKind, "Point", "Sun");
