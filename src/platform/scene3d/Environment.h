#pragma once
// The scene's sky and air: a gradient sky (top, horizon, below the horizon), linear
// distance fog (colour, start, end) and the ambient light. One per scene; the first
// enabled one wins. The fog keys of the game change it at run time through the ops.
#include "platform/core/Behaviour.h"

namespace lp {

class Environment : public Behaviour {
public:
    bool sky = true;
    Color sky_top{0.027f, 0.039f, 0.122f, 1};
    Color sky_horizon{0.165f, 0.102f, 0.227f, 1};
    Color sky_bottom{0.04f, 0.03f, 0.06f, 1};
    bool fog = true;
    Color fog_color{0.10f, 0.07f, 0.14f, 1};
    float fog_start = 25;
    float fog_end = 120;
    Color ambient{0.22f, 0.2f, 0.28f, 1};

    static Environment* current();

    void set_fog(bool on) { fog = on; }
    void set_fog_color(Color c) { fog_color = c; }
    void set_fog_start(float d) { fog_start = d; }
    void set_fog_end(float d) { fog_end = d; }
    void set_fog_range(float start, float end) {
        fog_start = start;
        fog_end = end;
    }
    void set_sky(bool on) { sky = on; }
    void set_sky_colors(Color top, Color horizon, Color bottom);
    void set_ambient(Color c) { ambient = c; }

    void on_enable() override;
    void on_disable() override;
};

} // namespace lp
