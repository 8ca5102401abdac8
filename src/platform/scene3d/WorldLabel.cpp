#include "platform/scene3d/WorldLabel.h"

namespace lp {

LP_BEHAVIOUR(WorldLabel, Renderable) {
    c.field<&WorldLabel::text>("text");
    c.field<&WorldLabel::color>("color");
    c.field<&WorldLabel::height>("height");
    c.field<&WorldLabel::offset>("offset");
    c.field<&WorldLabel::bold>("bold");
    c.op<&WorldLabel::set_text>("set_text");
    c.op<&WorldLabel::set_color>("set_color");
}

void WorldLabel::submit(RenderCache& cache) {
    if (text.empty()) return;
    // One atlas size for every label: text is scaled in the world, so a large bake
    // stays sharp up close.
    Font& font = cache.renderer().font(bold ? "DejaVuSans-Bold" : "DejaVuSans", 40);
    cache.renderer().world_text(font, text, entity().position() + offset, height, color.vec());
}

} // namespace lp
