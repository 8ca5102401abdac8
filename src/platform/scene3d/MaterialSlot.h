#pragma once
// One material of a mesh renderer as scene files write it:
//   {"shader": "Lit", "color": [1, 0.4, 0.2, 1], "texture": "coin", "offset": [0, 0],
//    "scale": [1, 1], "transparent": false, "double_sided": false}
// Materials are values. Two renderers whose slots hold the same values share one GPU
// material, so every stall painted the same red is one batch.
#include "platform/core/Math.h"
#include "platform/core/Reflect.h"
#include "platform/scene3d/Sprite.h"

#include <string>

namespace lp {

struct MaterialSlot {
    std::string shader = "Lit";
    Color color{1, 1, 1, 1};
    Asset<Sprite> texture;  // none: plain colour
    Vec2 offset{0};         // main-texture offset (scrolling banners and backgrounds)
    Vec2 scale{1};
    bool transparent = false;
    bool double_sided = false;

    // A runtime material: the named shader with a sprite's picture as its main texture.
    static MaterialSlot from_shader(std::string shader, Asset<Sprite> texture = {});

    bool operator==(const MaterialSlot& o) const {
        return shader == o.shader && color == o.color && texture.get() == o.texture.get() && offset == o.offset &&
               scale == o.scale && transparent == o.transparent && double_sided == o.double_sided;
    }
};

} // namespace lp
