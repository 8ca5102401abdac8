#pragma once
// A mesh drawn with a list of materials: a primitive by name ("Cube", "Sphere",
// "Capsule", "Cylinder", "Cone", "Plane", "Quad") or a composed model from
// assets/art/meshes/. Slot i of `materials` paints the mesh's part i; a mesh with more
// parts than slots uses the last slot for the rest, and no slots at all means plain
// white lit.
//
// Materials are values; there is no separate "shared" material to keep in step:
// setting a slot changes this renderer, and equal values batch anyway.
#include "platform/scene3d/MaterialSlot.h"
#include "platform/scene3d/Renderable.h"

#include <string>
#include <vector>

namespace lp {

class MeshRenderer : public Renderable {
public:
    std::string mesh = "Cube";
    std::vector<MaterialSlot> materials;

    // The slot, made (as a copy of the last one, or plain white) when the list is shorter.
    MaterialSlot& material(int slot = 0);
    void set_material(int slot, const MaterialSlot& m) { material(slot) = m; }
    // A runtime material from a shader found by name with a sprite's picture as its
    // main texture ("KolvekDev/DoubleSideKolvekDev", "Unlit/Transparent").
    void set_shader_material(int slot, std::string shader, Asset<Sprite> texture);
    void set_color(Color c) { material(0).color = c; }
    void set_slot_color(int slot, Color c) { material(slot).color = c; }
    void set_texture(int slot, Asset<Sprite> texture) { material(slot).texture = std::move(texture); }
    void set_texture_offset(Vec2 offset) { material(0).offset = offset; }
    void set_slot_texture_offset(int slot, Vec2 offset) { material(slot).offset = offset; }
    void set_mesh(std::string name) { mesh = std::move(name); }

    void submit(RenderCache& cache) override;
};

} // namespace lp
