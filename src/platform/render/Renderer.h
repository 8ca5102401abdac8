#pragma once
// The frame API the game's renderers submit into. A frame is:
//   begin_frame(setup[, target]); submit(...) / line / billboard / world_text /
//   ground_arc / overlay / ui() ...; end_frame() -> draw calls.
// Meshes are drawn instanced, grouped by shader, material and mesh, so the whole
// fairground is a few hundred calls. Everything submitted (meshes, materials,
// textures, fonts) must stay alive until end_frame().
// Draw order: sky, solid meshes, transparent meshes far to near, world sprites
// (lines, billboards, particles, world text, ground arcs), overlays under the UI,
// the UI, overlays over the UI.
#include "platform/render/Font.h"
#include "platform/render/FrameSetup.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/ShaderLibrary.h"
#include "platform/render/SpriteList.h"
#include "platform/render/UiBatch.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace lp {

struct RenderStats {
    int draw_calls = 0;
    int meshes = 0;         // mesh copies submitted
    int batches = 0;        // instanced mesh draws
    int sprite_vertices = 0;
};

class Renderer {
public:
    // Needs the window's GL context to be current. ok() is false when a built-in
    // shader failed (the log says which).
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    bool ok() const { return shaders_.ok(); }

    // The screen's drawable size in pixels (call on resize).
    void set_screen_size(int width, int height);
    glm::ivec2 screen_size() const { return screen_; }

    // Starts a pass into the screen, or into `target` when given.
    void begin_frame(const FrameSetup& setup, RenderTarget* target = nullptr);
    void submit(const Mesh& mesh, const Material& material, const glm::mat4& model);
    // A camera-facing strip from a to b, `width` world units wide.
    void line(const glm::vec3& a, const glm::vec3& b, const glm::vec4& color, float width = 0.05f);
    // A picture facing the camera, centred at `center`, size in world units.
    // texture nullptr: plain colour. uv is (u0, v0, u1, v1), v0 at the picture's top.
    void billboard(const Texture* texture, const glm::vec3& center, const glm::vec2& size, const glm::vec4& color,
                   const glm::vec4& uv = {0, 0, 1, 1});
    // Text facing the camera centred on `position`; `height` is one line in world units.
    void world_text(Font& font, std::string_view text, const glm::vec3& position, float height,
                    const glm::vec4& color, TextAlign align = TextAlign::center);
    // The skill aim marker: a flat sector on the ground around `direction` (only its
    // XZ part counts), `angle_degrees` wide (360 gives a disc). The whole sector shows
    // faintly; the part out to `fill` (0..1) of the radius shows in full colour.
    void ground_arc(const glm::vec3& center, const glm::vec3& direction, float radius, float angle_degrees,
                    float fill, const glm::vec4& color);
    // A colour over the whole view (fades, flashes, hit flashes); alpha sets how much.
    void overlay(const glm::vec4& color, bool over_ui = false);
    // The 2D layer of this pass, in pixels of the pass's size.
    UiBatch& ui() { return ui_; }

    // Draws everything and returns the number of draw calls.
    int end_frame();
    const RenderStats& stats() const { return stats_; }

    ShaderLibrary& shaders() { return shaders_; }
    const Texture& white() const { return *white_; }
    // Pictures by asset name, loaded once (missing ones: the magenta placeholder).
    std::shared_ptr<Texture> texture(const std::string& name);
    // Fonts by name at a pixel size: "DejaVuSans", "DejaVuSans-Bold" (the system's
    // DejaVu folder, or assets/fonts/), or a path to a .ttf file.
    Font& font(const std::string& name, float pixel_size);

    const FrameSetup& setup() const { return setup_; }
    glm::vec3 camera_position() const { return camera_position_; }

private:
    struct Item {
        const ShaderEntry* shader;
        const Material* material;
        const Mesh* mesh;
        glm::mat4 model;
        float depth;
    };

    const ShaderEntry* shader_for(const Material& material, const Material*& use);
    void prepare_shader(Shader& shader, bool world);
    int draw_sprites(const SpriteList& list, const glm::mat4& view_projection, bool world, bool fog);
    void overlay_list(SpriteList& list, const glm::vec4& color);

    ShaderLibrary shaders_;
    std::shared_ptr<Texture> white_;
    Material missing_shader_;
    std::set<std::string> warned_;
    std::unordered_map<std::string, std::shared_ptr<Texture>> textures_;
    std::map<std::pair<std::string, int>, std::unique_ptr<Font>> fonts_;

    glm::ivec2 screen_{1280, 720};
    glm::ivec2 pass_size_{1280, 720};
    RenderTarget* target_ = nullptr;
    FrameSetup setup_;
    glm::mat4 view_projection_{1};
    glm::vec3 camera_position_{0}, camera_right_{1, 0, 0}, camera_up_{0, 1, 0};
    std::vector<PointLight> frame_lights_;
    std::vector<Item> opaque_, transparent_;
    std::vector<glm::mat4> instances_;
    SpriteList world_sprites_, overlays_under_, overlays_over_;
    UiBatch ui_;
    std::vector<GlyphQuad> glyphs_;
    RenderStats stats_;
    bool in_frame_ = false;

    unsigned instance_buffer_ = 0;
    unsigned sprite_vao_ = 0, sprite_vbo_ = 0, empty_vao_ = 0;
};

} // namespace lp
