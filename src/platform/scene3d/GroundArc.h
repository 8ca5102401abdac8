#pragma once
// The skill aim marker on the ground: a sector `angle` degrees wide around the
// entity's forward, `radius` long. The whole sector shows faintly; `fill` (0..1, set
// every frame by the skill's charge) shows in full colour from the centre out.
#include "platform/scene3d/Renderable.h"

namespace lp {

class GroundArc : public Renderable {
public:
    float radius = 3;
    float angle = 90;
    float fill = 0;
    Color color{1, 0.75f, 0.3f, 0.8f};

    void set_fill(float f) { fill = f < 0 ? 0 : (f > 1 ? 1 : f); }
    void set_color(Color c) { color = c; }

    void submit(RenderCache& cache) override;
};

} // namespace lp
