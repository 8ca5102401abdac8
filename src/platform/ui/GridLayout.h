#pragma once
// Arranges the active children of its entity in cells, in child order: left to right,
// then row after row downwards from the top-left corner (after the padding). The
// cells replace the children's own anchors, position and size; their local scale
// still applies. columns <= 0 fits as many as the width takes (at least one).
#include "platform/core/Behaviour.h"

namespace lp {

class GridLayout : public Behaviour {
public:
    Vec2 cell_size{100};
    Vec2 spacing{0};
    std::int32_t columns = 0;
    Vec4 padding{0}; // left, top, right, bottom

    // Cells across for a parent rectangle this wide (reference units).
    int columns_for(float width) const;
    // The cell of the n-th active child: min corner and size in the parent's units,
    // the parent's rectangle given by its min corner and size.
    void cell(int n, Vec2 parent_min, Vec2 parent_size, Vec2& cell_min) const;
};

} // namespace lp
