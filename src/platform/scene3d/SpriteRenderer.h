#pragma once
// A flat picture in the world (fish in the pond, ducks on the gallery, map markers):
// a sprite tinted by a colour, either lying in the entity's own plane (facing its -Z,
// like a quad) or always turned to the camera (billboard). No sprite: a plain colour
// card.
#include "platform/scene3d/Renderable.h"
#include "platform/scene3d/Sprite.h"

namespace lp {

class SpriteRenderer : public Renderable {
public:
    Asset<Sprite> sprite;
    Color color{1, 1, 1, 1};
    Vec2 size{0};  // world units; zero: the sprite's own size (pixels / pixels_per_unit)
    bool billboard = false;

    void set_sprite(Asset<Sprite> s) { sprite = std::move(s); }
    void set_color(Color c) { color = c; }
    // The picture's width in world units before the entity's scale: `size.x` when set,
    // else the sprite's own width, else 1. It does not follow the scale, so a marker
    // sized from it keeps its size however often it is sized.
    float width() const;
    float height() const;

    void submit(RenderCache& cache) override;
};

} // namespace lp
