#pragma once
// A rectangle on the screen in pixels, origin bottom-left, y up (the same corner the
// pointers use). Empty when either side is zero or less.
#include "platform/core/Math.h"

#include <algorithm>

namespace lp {

struct UiRect {
    Vec2 min{0};
    Vec2 size{0};

    Vec2 max() const { return min + size; }
    Vec2 center() const { return min + size * 0.5f; }
    bool empty() const { return size.x <= 0 || size.y <= 0; }
    // Half-open on the far sides, so two touching widgets never both claim a point.
    bool contains(Vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x < min.x + size.x && p.y < min.y + size.y;
    }
    UiRect intersect(const UiRect& o) const {
        Vec2 lo = glm::max(min, o.min), hi = glm::min(max(), o.max());
        return {lo, glm::max(hi - lo, Vec2(0))};
    }
    bool operator==(const UiRect&) const = default;
};

} // namespace lp
