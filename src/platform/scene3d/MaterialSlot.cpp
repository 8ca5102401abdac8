/*
 * Builds material values in code and registers the same fields for reading from data.
 */
#include "platform/scene3d/MaterialSlot.h"

namespace lp {

MaterialSlot MaterialSlot::from_shader(std::string shader, Asset<Sprite> texture) {
    MaterialSlot m;
    m.shader = std::move(shader);
    // The shader argument has been moved from by now, so the transparency test below has to read
    // m.shader.
    m.texture = std::move(texture);
    // The transparent shader blends whatever slot it is put in.
    m.transparent = m.shader == "Unlit/Transparent";
    return m;
}

LP_RECORD(MaterialSlot) {
    c.field<&MaterialSlot::shader>("shader");
    c.field<&MaterialSlot::color>("color");
    c.field<&MaterialSlot::texture>("texture");
    c.field<&MaterialSlot::offset>("offset");
    c.field<&MaterialSlot::scale>("scale");
    c.field<&MaterialSlot::transparent>("transparent");
    c.field<&MaterialSlot::double_sided>("double_sided");
}

} // namespace lp
