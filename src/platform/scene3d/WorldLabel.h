#pragma once
// Text hanging in the world and turned to the camera: a stall keeper's name and
// health above their head, floating damage numbers. `offset` is in world units from
// the entity's position; `height` is one line of text in world units.
#include "platform/scene3d/Renderable.h"

#include <string>

namespace lp {

class WorldLabel : public Renderable {
public:
    std::string text;
    Color color{1, 1, 1, 1};
    float height = 0.4f;
    Vec3 offset{0, 2.2f, 0};
    bool bold = true;

    const std::string& get_text() const { return text; }
    void set_text(std::string t) { text = std::move(t); }
    void set_color(Color c) { color = c; }

    void submit(RenderCache& cache) override;
};

} // namespace lp
