#pragma once
// Where on the screen a UI element is, in pixels (origin bottom-left). Input scripts
// press elements there. The layout code installs the real answer; until it does, the
// centre of the screen stands in.
#include "platform/core/Entity.h"

namespace lp::ui {

using ScreenPointFn = Vec2 (*)(const Entity&);
Vec2 screen_point(const Entity& e);
void set_screen_point_fn(ScreenPointFn fn);

} // namespace lp::ui
