/*
 * Draws a sprite as a billboard or as a quad in the entity's plane. Both ways take their size from
 * width() and height(); the quad uses the cached mesh and material, while the billboard goes
 * straight to the renderer.
 */
#include "platform/scene3d/SpriteRenderer.h"

#include "platform/render/Primitives.h"

#include <glm/gtc/matrix_transform.hpp>

namespace lp {

LP_BEHAVIOUR(SpriteRenderer, Renderable) {
    c.field<&SpriteRenderer::sprite>("sprite");
    c.field<&SpriteRenderer::color>("color");
    c.field<&SpriteRenderer::size>("size");
    c.field<&SpriteRenderer::billboard>("billboard");
    c.op<&SpriteRenderer::set_sprite>("set_sprite");
    c.op<&SpriteRenderer::set_color>("set_color");
}

float SpriteRenderer::width() const {
    // Each axis is chosen by itself: size {2, 0} gives width 2 and the sprite's own height.
    if (size.x > 0) return size.x;
    return sprite ? sprite->world_size().x : 1.f;
}

float SpriteRenderer::height() const {
    if (size.y > 0) return size.y;
    return sprite ? sprite->world_size().y : 1.f;
}

void SpriteRenderer::submit(RenderCache& cache) {
    Vec2 s{width(), height()};
    if (billboard) {
        // The billboard call gets no world matrix, so the entity's scale is multiplied in by hand.
        Vec3 scale = entity().lossy_scale();
        cache.renderer().billboard(cache.texture(sprite), entity().position(), s * Vec2(scale.x, scale.y),
                                   color.vec());
        return;
    }
    const auto* quad = cache.mesh("Quad");
    if (!quad || quad->empty()) return;
    Mat4 model = glm::scale(entity().world_matrix(), Vec3(s, 1));
    cache.renderer().submit(*quad->front(), cache.sprite_material(sprite, color), model);
}

} // namespace lp
