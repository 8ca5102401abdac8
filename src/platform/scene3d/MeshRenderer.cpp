/*
 * Turns a mesh name and a list of material values into one draw submission per mesh part. The slot
 * setters go through material(), which grows the list on demand, while submit() only reads the
 * list and asks the cache for the GPU meshes and materials.
 */
#include "platform/scene3d/MeshRenderer.h"

#include <algorithm>

namespace lp {

LP_BEHAVIOUR(MeshRenderer, Renderable) {
    c.field<&MeshRenderer::mesh>("mesh");
    c.field<&MeshRenderer::materials>("materials");
    c.op<&MeshRenderer::set_shader_material>("set_material");
    c.op<&MeshRenderer::set_color>("set_color");
    c.op<&MeshRenderer::set_slot_color>("set_slot_color");
    c.op<&MeshRenderer::set_texture>("set_texture");
    c.op<&MeshRenderer::set_texture_offset>("set_texture_offset");
    c.op<&MeshRenderer::set_slot_texture_offset>("set_slot_texture_offset");
    c.op<&MeshRenderer::set_mesh>("set_mesh");
}

MaterialSlot& MeshRenderer::material(int slot) {
    // Slots outside 0..7 land on the nearest end: -1 edits slot 0 and 12 edits slot 7. With one
    // slot in the list, asking for slot 3 appends three copies of it.
    std::size_t i = std::size_t(std::clamp(slot, 0, 7));
    while (materials.size() <= i) materials.push_back(materials.empty() ? MaterialSlot{} : materials.back());
    return materials[i];
}

void MeshRenderer::set_shader_material(int slot, std::string shader, Asset<Sprite> texture) {
    material(slot) = MaterialSlot::from_shader(std::move(shader), std::move(texture));
}

void MeshRenderer::submit(RenderCache& cache) {
    const Mat4& model = entity().world_matrix();
    const auto* slots = cache.mesh(mesh);
    if (!slots) {
        cache.renderer().submit(cache.stand_in_mesh(), cache.stand_in_material(), model);
        return;
    }
    static const MaterialSlot plain;
    for (std::size_t i = 0; i < slots->size(); ++i) {
        // The empty check comes first because size() - 1 would wrap around on an empty list.
        const MaterialSlot& m = materials.empty() ? plain : materials[std::min(i, materials.size() - 1)];
        cache.renderer().submit(*(*slots)[i], cache.material(m), model);
    }
}

} // namespace lp
