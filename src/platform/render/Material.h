#pragma once
// How a mesh looks: a shader found by name plus the values it reads. Renderers own
// their materials; the renderer batches draws by material identity, so copies that
// should batch together share one Material object.
#include "platform/render/Texture.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>

namespace lp {

struct Material {
    std::string shader = "Lit";
    glm::vec4 color{1};
    std::shared_ptr<Texture> main_texture;  // none: plain white
    glm::vec2 texture_offset{0};
    glm::vec2 texture_scale{1};
    bool transparent = false;   // blended and drawn after the solid world, far to near
    bool double_sided = false;  // both faces drawn (the double-sided shader always is)
};

} // namespace lp
