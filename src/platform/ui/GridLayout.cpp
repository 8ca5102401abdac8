/*
 * Places grid cells: the column count comes from the fixed setting or the width, and a child's
 * index then gives its column, row and corner.
 */
#include "platform/ui/GridLayout.h"

#include <algorithm>
#include <cmath>

namespace lp {

int GridLayout::columns_for(float width) const {
    if (columns > 0) return columns;
    float step = cell_size.x + spacing.x;
    // A row has one gap fewer than cells, so one spacing is added back: width 430, cells of 100
    // and spacing 10 give 440 / 110 = 4.
    float room = width - padding.x - padding.z + spacing.x;
    if (step <= 0) return 1;
    // The small addend keeps an exact fit from rounding down a column.
    return std::max(1, static_cast<int>(std::floor(room / step + 1e-4f)));
}

void GridLayout::cell(int n, Vec2 parent_min, Vec2 parent_size, Vec2& cell_min) const {
    int across = columns_for(parent_size.x);
    int col = n % across, row = n / across;
    float top = parent_min.y + parent_size.y - padding.y;
    cell_min.x = parent_min.x + padding.x + static_cast<float>(col) * (cell_size.x + spacing.x);
    cell_min.y = top - static_cast<float>(row) * (cell_size.y + spacing.y) - cell_size.y;
}

} // namespace lp

LP_BEHAVIOUR(lp::GridLayout, lp::Behaviour) {
    c.field<&lp::GridLayout::cell_size>("cell_size");
    c.field<&lp::GridLayout::spacing>("spacing");
    c.field<&lp::GridLayout::columns>("columns");
    c.field<&lp::GridLayout::padding>("padding");
}
