#pragma once
// The GPU side of the scene's components, made on first use and kept across frames:
// meshes by name, materials by their values (equal slots share one material, so they
// batch), sprite textures. Lives in the render system; needs the window's GL context.
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/scene3d/MaterialSlot.h"

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace lp {

class RenderCache {
public:
    explicit RenderCache(Renderer& renderer);

    Renderer& renderer() { return renderer_; }
    // One GPU mesh per material slot; nullptr when no such mesh exists (the caller
    // draws the magenta stand-in).
    using MeshSlots = std::vector<std::unique_ptr<Mesh>>;
    const MeshSlots* mesh(const std::string& name);
    const Mesh& stand_in_mesh() const { return *stand_in_mesh_; }
    const Material& stand_in_material() { return stand_in_; }
    const Material& material(const MaterialSlot& slot);
    // A sprite's picture; nullptr for no sprite.
    const Texture* texture(const Asset<Sprite>& sprite);
    std::shared_ptr<Texture> shared_texture(const Asset<Sprite>& sprite);
    // The material of a flat sprite renderer: unlit, blended, both faces.
    const Material& sprite_material(const Asset<Sprite>& sprite, const Color& color);

    std::size_t material_count() const { return materials_.size(); }

private:
    using Key = std::tuple<std::string, float, float, float, float, const Sprite*, float, float, float, float, bool,
                           bool>;
    Renderer& renderer_;
    std::map<std::string, std::unique_ptr<MeshSlots>> meshes_;
    std::map<Key, std::unique_ptr<Material>> materials_;
    std::unique_ptr<Mesh> stand_in_mesh_;
    Material stand_in_;
};

} // namespace lp
