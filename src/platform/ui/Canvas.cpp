/*
 * Works out a canvas's pixel scale and keeps the shared list of enabled canvases.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

namespace lp {
namespace {
// The static inside the function is built on first use, so the list is ready whatever order source
// files are initialised in.
std::vector<Canvas*>& live_list() {
    static std::vector<Canvas*> l;
    return l;
}
} // namespace

// A 1920 x 1080 screen against 1280 x 720 gives 1.5 by either side; a chosen side of zero or less
// gives 1.
float Canvas::scale_factor(Vec2 screen) const {
    float ref = match == CanvasMatch::height ? reference_resolution.y : reference_resolution.x;
    float have = match == CanvasMatch::height ? screen.y : screen.x;
    return ref > 0 && have > 0 ? have / ref : 1.0f;
}

void Canvas::on_enable() {
    live_list().push_back(this);
}

void Canvas::on_disable() {
    auto& l = live_list();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

const std::vector<Canvas*>& Canvas::live() {
    return live_list();
}

} // namespace lp

LP_ENUM(lp::CanvasMatch, "height", "width");

LP_BEHAVIOUR(lp::Canvas, lp::Behaviour) {
    c.field<&lp::Canvas::sort_order>("sort_order");
    c.field<&lp::Canvas::reference_resolution>("reference_resolution");
    c.field<&lp::Canvas::match>("match");
}
