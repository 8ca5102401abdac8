#pragma once
// A strip through two or more points (the claw machine's cable), facing the camera.
// Points are world positions unless `world_space` is off, then the entity's own.
#include "platform/scene3d/Renderable.h"

#include <vector>

namespace lp {

class LineRenderer : public Renderable {
public:
    std::vector<Vec3> points;
    Color color{1, 1, 1, 1};
    float width = 0.05f;
    bool world_space = true;

    void set_point_count(int n) { points.resize(std::size_t(n < 0 ? 0 : n)); }
    // Grows the list when i is past its end (negative i is ignored).
    void set_position(int i, Vec3 p);
    void set_color(Color c) { color = c; }
    void set_width(float w) { width = w; }

    void submit(RenderCache& cache) override;
};

} // namespace lp
