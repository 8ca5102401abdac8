/*
 * Builds GPU meshes and materials on first request and returns the stored ones afterwards. Each
 * kind has its own map, and the objects sit behind unique_ptr, so what is handed out stays in
 * place as the maps grow. Textures are asked of the renderer by file.
 */
#include "platform/scene3d/RenderCache.h"

#include "platform/render/Primitives.h"
#include "platform/scene3d/MeshModel.h"

namespace lp {

RenderCache::RenderCache(Renderer& renderer)
    : renderer_(renderer), stand_in_mesh_(std::make_unique<Mesh>(primitives::cube(), "stand-in")) {
    stand_in_.shader = "Unlit";
    stand_in_.color = {1, 0, 1, 1};
}

const RenderCache::MeshSlots* RenderCache::mesh(const std::string& name) {
    auto it = meshes_.find(name);
    if (it != meshes_.end()) return it->second.get();
    // The entry is made before the shape is looked up, so an unknown name leaves a null in the map
    // and later calls return nullptr without searching again.
    auto& slots = meshes_[name];
    if (auto shape = find_mesh_shape(name)) {
        slots = std::make_unique<MeshSlots>();
        for (const MeshData& d : shape->slots) slots->push_back(std::make_unique<Mesh>(d, name));
    }
    return slots.get();
}

std::shared_ptr<Texture> RenderCache::shared_texture(const Asset<Sprite>& sprite) {
    if (!sprite) return nullptr;
    return renderer_.texture(sprite->file);
}

const Texture* RenderCache::texture(const Asset<Sprite>& sprite) { return shared_texture(sprite).get(); }

const Material& RenderCache::material(const MaterialSlot& s) {
    // Each field copied into the material below is part of the key; one left out would let slots
    // that look different share a material.
    Key key{s.shader,   s.color.r,  s.color.g,  s.color.b,      s.color.a,     s.texture.get(),
            s.offset.x, s.offset.y, s.scale.x,  s.scale.y,      s.transparent, s.double_sided};
    auto& slot = materials_[key];
    if (!slot) {
        slot = std::make_unique<Material>();
        slot->shader = s.shader;
        slot->color = s.color.vec();
        slot->main_texture = shared_texture(s.texture);
        slot->texture_offset = s.offset;
        slot->texture_scale = s.scale;
        slot->transparent = s.transparent;
        slot->double_sided = s.double_sided;
    }
    return *slot;
}

const Material& RenderCache::sprite_material(const Asset<Sprite>& sprite, const Color& color) {
    MaterialSlot s = MaterialSlot::from_shader("Unlit/Transparent", sprite);
    s.color = color;
    s.double_sided = true;
    return material(s);
}

} // namespace lp
