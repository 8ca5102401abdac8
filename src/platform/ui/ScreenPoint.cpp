/*
 * Asks one process-wide function for an element's screen point, and without one gives half the
 * input's screen size, or (640, 360) when no engine exists.
 */
#include "platform/ui/ScreenPoint.h"

#include "platform/core/Engine.h"

namespace lp::ui {
namespace {
ScreenPointFn& fn() {
    static ScreenPointFn f = nullptr;
    return f;
}
} // namespace

Vec2 screen_point(const Entity& e) {
    if (fn()) return fn()(e);
    return Engine::exists() ? Engine::current().input().screen_size() * 0.5f : Vec2(640, 360);
}

void set_screen_point_fn(ScreenPointFn f) { fn() = f; }

} // namespace lp::ui
