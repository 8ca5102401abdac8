/*
 * Draws a list of points as separate segments, one renderer call per neighbouring pair.
 */
#include "platform/scene3d/LineRenderer.h"

namespace lp {

LP_BEHAVIOUR(LineRenderer, Renderable) {
    c.field<&LineRenderer::points>("points");
    c.field<&LineRenderer::color>("color");
    c.field<&LineRenderer::width>("width");
    c.field<&LineRenderer::world_space>("world_space");
    c.op<&LineRenderer::set_point_count>("set_point_count");
    c.op<&LineRenderer::set_position>("set_position");
    c.op<&LineRenderer::set_color>("set_color");
    c.op<&LineRenderer::set_width>("set_width");
}

void LineRenderer::set_position(int i, Vec3 p) {
    if (i < 0) return;
    // Index 4 on a list of 2 grows it to 5; entries 2 and 3 are drawn as well, so they need
    // setting too.
    if (std::size_t(i) >= points.size()) points.resize(std::size_t(i) + 1);
    points[std::size_t(i)] = p;
}

void LineRenderer::submit(RenderCache& cache) {
    // Starts at 1, so fewer than two points draw nothing.
    for (std::size_t i = 1; i < points.size(); ++i) {
        Vec3 a = points[i - 1], b = points[i];
        if (!world_space) {
            a = entity().transform_point(a);
            b = entity().transform_point(b);
        }
        cache.renderer().line(a, b, color.vec(), width);
    }
}

} // namespace lp
