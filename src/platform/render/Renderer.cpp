/*
 * Records a pass on the CPU and turns it into GL calls at the end. begin_frame() fixes the camera,
 * lights and pass size and empties the lists; submit() and the sprite helpers append to them,
 * using that camera for depth and facing; end_frame() sorts, uploads and draws. Meshes become
 * items holding plain pointers, and their matrices go into one instance buffer in sorted order, so
 * a batch is found by its offset. Lines, billboards, text, arcs, overlays and UI are sprite lists
 * that share one vertex buffer and go through draw_sprites().
 */
#include "platform/render/Renderer.h"

#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/render/Gl.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <tuple>

namespace lp {
namespace {

// Also the size of the local arrays in prepare_shader(), which stay in bounds because
// begin_frame() trims the lights to this count.
constexpr int kMaxLights = 8;
constexpr const char* kSystemFontDir = "/usr/share/fonts/truetype/dejavu/";

// Compares addresses, not contents: two equal materials stored separately are not merged. The
// fields must match the sort key in end_frame(), which is what brings equal solid items next to
// each other.
bool same_batch(const auto& a, const auto& b) {
    return a.shader == b.shader && a.material == b.material && a.mesh == b.mesh;
}

} // namespace

Renderer::Renderer() {
    // Bound wherever a mesh or sprite has no texture, so plain colours go through the same shaders
    // as pictures.
    white_ = Texture::from_pixels(1, 1, {255, 255, 255, 255}, Texture::Options{false, true});
    missing_shader_.shader = "Unlit";
    missing_shader_.color = {1, 0, 1, 1};
    glGenBuffers(1, &instance_buffer_);
    // Has no attributes; the sky draw uses it because a core profile context refuses to draw
    // without a bound vertex array.
    glGenVertexArrays(1, &empty_vao_);
    glGenVertexArrays(1, &sprite_vao_);
    glGenBuffers(1, &sprite_vbo_);
    glBindVertexArray(sprite_vao_);
    // The attribute pointers below capture whichever buffer is bound now, so this must precede
    // them. Later uploads refill the same buffer name and the layout stays valid.
    glBindBuffer(GL_ARRAY_BUFFER, sprite_vbo_);
    const auto stride = GLsizei(sizeof(SpriteVertex));
    glEnableVertexAttribArray(Mesh::kPosition);
    glVertexAttribPointer(Mesh::kPosition, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(SpriteVertex, position));
    glEnableVertexAttribArray(Mesh::kUv);
    glVertexAttribPointer(Mesh::kUv, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(SpriteVertex, uv));
    glEnableVertexAttribArray(Mesh::kColor);
    glVertexAttribPointer(Mesh::kColor, 4, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(SpriteVertex, color));
    glBindVertexArray(0);
    if (!shaders_.ok()) log::error("The renderer is missing built-in shaders; the picture will be incomplete");
}

Renderer::~Renderer() {
    glDeleteBuffers(1, &sprite_vbo_);
    glDeleteVertexArrays(1, &sprite_vao_);
    glDeleteVertexArrays(1, &empty_vao_);
    glDeleteBuffers(1, &instance_buffer_);
}

// A zero side, as from a minimised window, would divide by zero in the pixel projection. A pass
// already begun keeps its size; the next begin_frame() picks this up.
void Renderer::set_screen_size(int width, int height) { screen_ = {std::max(width, 1), std::max(height, 1)}; }

std::shared_ptr<Texture> Renderer::texture(const std::string& name) {
    auto& slot = textures_[name];
    if (!slot) slot = Texture::load(name);
    return slot;
}

Font& Renderer::font(const std::string& name, float pixel_size) {
    // The rounded size is part of the cache key, so 15.6 and 16.2 share the 16 pixel font, and 0.3
    // becomes 1.
    int px = std::max(1, int(std::lround(pixel_size)));
    auto& slot = fonts_[{name, px}];
    if (!slot) {
        std::string path;
        std::error_code ec;
        // A slash or a .ttf ending marks a path, relative ones being looked up among the assets. A
        // bare name tries the assets' fonts folder first, so a font there wins over the system's
        // copy.
        if (name.find('/') != std::string::npos || name.ends_with(".ttf")) {
            path = name.front() == '/' ? name : files::asset_path(name);
        } else if (std::string in_assets = files::asset_path("fonts/" + name + ".ttf");
                   std::filesystem::exists(in_assets, ec)) {
            path = in_assets;
        } else {
            path = std::string(kSystemFontDir) + name + ".ttf";
        }
        slot = Font::load(path, float(px));
    }
    // The reference survives later additions, since the map holds the font through a pointer.
    return *slot;
}

void Renderer::begin_frame(const FrameSetup& setup, RenderTarget* target) {
    if (in_frame_) log::warn("begin_frame called twice; the earlier pass is dropped");
    in_frame_ = true;
    setup_ = setup;
    // Kept as a plain pointer and used again in end_frame(), so the target must live until then.
    target_ = target;
    pass_size_ = target ? glm::ivec2(target->width(), target->height()) : screen_;
    view_projection_ = setup.projection * setup.view;
    // The inverse view maps camera space to the world: its fourth column is the camera's position,
    // and the first two are its right and up axes. Lines, billboards and text are built from
    // these, so they must be added after this call.
    glm::mat4 inv_view = glm::inverse(setup.view);
    camera_position_ = glm::vec3(inv_view[3]);
    camera_right_ = glm::normalize(glm::vec3(inv_view[0]));
    camera_up_ = glm::normalize(glm::vec3(inv_view[1]));

    frame_lights_ = setup.lights;
    if (frame_lights_.size() > std::size_t(kMaxLights)) {
        auto closer = [&](const PointLight& a, const PointLight& b) {
            return glm::distance(a.position, camera_position_) < glm::distance(b.position, camera_position_);
        };
        // Only the first eight places need to be right: with 11 lights, the 8 nearest the camera
        // move to the front and the other 3 are cut off. Nearness to the lit mesh plays no part.
        std::partial_sort(frame_lights_.begin(), frame_lights_.begin() + kMaxLights, frame_lights_.end(), closer);
        frame_lights_.resize(kMaxLights);
    }
    opaque_.clear();
    transparent_.clear();
    world_sprites_.clear();
    overlays_under_.clear();
    overlays_over_.clear();
    ui_.begin(glm::vec2(pass_size_));
    stats_ = {};
}

// Returns the shader entry and sets `use` to the material to draw with. An unknown name swaps in
// the magenta material and is logged once per name; the result is null if the fallback shader is
// missing too, and submit() then skips the mesh.
const ShaderEntry* Renderer::shader_for(const Material& material, const Material*& use) {
    use = &material;
    if (ShaderEntry* e = shaders_.find(material.shader)) return e;
    if (warned_.insert(material.shader).second)
        log::error("Shader '{}' does not exist; drawing its meshes in magenta", material.shader);
    use = &missing_shader_;
    return shaders_.find(missing_shader_.shader);
}

void Renderer::submit(const Mesh& mesh, const Material& material, const glm::mat4& model) {
    if (!in_frame_) return;
    const Material* use = nullptr;
    const ShaderEntry* entry = shader_for(material, use);
    if (!entry || mesh.index_count() == 0) return;
    ++stats_.meshes;
    Item item{entry, use, &mesh, model, 0.f};
    if (use->transparent || entry->transparent) {
        // Measured from the model's origin, not its surface, so a large transparent mesh is
        // ordered by where its origin lies.
        item.depth = glm::distance(glm::vec3(model[3]), camera_position_);
        transparent_.push_back(item);
    } else {
        opaque_.push_back(item);
    }
}

void Renderer::line(const glm::vec3& a, const glm::vec3& b, const glm::vec4& color, float width) {
    glm::vec3 along = b - a;
    glm::vec3 to_camera = camera_position_ - (a + b) * 0.5f;
    // The cross product is at right angles to both the line and the view, which turns the strip's
    // flat side to the camera. From (0,0,0) to (2,0,0) with the camera at (1,0,-5) it is (0,10,0),
    // normalised to (0,1,0); width 0.1 then moves the edges by 0.05 up and down.
    glm::vec3 side = glm::cross(along, to_camera);
    float len = glm::length(side);
    if (len < 1e-9f) side = camera_right_;  // looking straight down the line
    else side /= len;
    side *= width * 0.5f;
    world_sprites_.quad(nullptr, {a - side, {0, 0}, color}, {b - side, {1, 0}, color}, {b + side, {1, 1}, color},
                        {a + side, {0, 1}, color});
}

void Renderer::billboard(const Texture* texture, const glm::vec3& center, const glm::vec2& size,
                         const glm::vec4& color, const glm::vec4& uv_in) {
    glm::vec4 uv = uv_in;
    // Textures stored bottom row first need v mirrored: the default 0 at the top and 1 at the
    // bottom become 1 and 0.
    if (texture && texture->flip_y()) {
        uv.y = 1 - uv.y;
        uv.w = 1 - uv.w;
    }
    glm::vec3 r = camera_right_ * (size.x * 0.5f), u = camera_up_ * (size.y * 0.5f);
    world_sprites_.quad(texture, {center - r + u, {uv.x, uv.y}, color}, {center + r + u, {uv.z, uv.y}, color},
                        {center + r - u, {uv.z, uv.w}, color}, {center - r - u, {uv.x, uv.w}, color});
}

void Renderer::world_text(Font& font, std::string_view text, const glm::vec3& position, float height,
                          const glm::vec4& color, TextAlign align) {
    glyphs_.clear();
    font.layout(text, glm::vec4(0), align, TextVAlign::middle, false, glyphs_);
    // World units per font pixel. With a 20 pixel line and height 0.5 this is 0.025, so a corner
    // 10 pixels down lands 0.25 below the position. Layout y grows downwards, hence the minus in
    // `at`.
    const float s = height / std::max(font.line_height(), 1e-3f);
    const Texture* tex = &font.texture();
    auto at = [&](float px, float py) { return position + camera_right_ * (px * s) - camera_up_ * (py * s); };
    for (const auto& g : glyphs_)
        world_sprites_.quad(tex, {at(g.p0.x, g.p0.y), g.uv0, color}, {at(g.p1.x, g.p0.y), {g.uv1.x, g.uv0.y}, color},
                            {at(g.p1.x, g.p1.y), g.uv1, color}, {at(g.p0.x, g.p1.y), {g.uv0.x, g.uv1.y}, color});
}

void Renderer::ground_arc(const glm::vec3& center, const glm::vec3& direction, float radius, float angle_degrees,
                          float fill, const glm::vec4& color) {
    if (radius <= 0) return;
    float angle = std::clamp(angle_degrees, 0.f, 360.f);
    if (angle <= 0) return;
    glm::vec2 d{direction.x, direction.z};
    // atan2 takes x before z to match `point`, which puts sine on X and cosine on Z: a direction
    // of +X gives a quarter turn. A direction with no XZ part falls back to +Z.
    float heading = glm::length(d) > 1e-6f ? std::atan2(d.x, d.y) : 0.f;  // 0 along +Z
    // Steps of at most 6 degrees, with at least 4: 90 degrees gives 15 segments, 360 gives 60, and
    // 10 gives 4 rather than 2.
    int segments = std::max(4, int(std::ceil(angle / 6.f)));
    float half = glm::radians(angle) * 0.5f;
    auto point = [&](float a, float r, float lift) {
        return center + glm::vec3(std::sin(a) * r, lift, std::cos(a) * r);
    };
    glm::vec4 faint = color * glm::vec4(1, 1, 1, 0.35f);
    float filled = radius * std::clamp(fill, 0.f, 1.f);
    // Lifted a little off the ground so it never fights the floor for depth.
    for (int i = 0; i < segments; ++i) {
        float a0 = heading - half + 2 * half * float(i) / float(segments);
        float a1 = heading - half + 2 * half * float(i + 1) / float(segments);
        world_sprites_.triangle(nullptr, {point(0, 0, 0.02f), {0.5f, 0.5f}, faint}, {point(a0, radius, 0.02f), {0, 0}, faint},
                                {point(a1, radius, 0.02f), {1, 0}, faint});
        // Each full-colour triangle is added after the faint one of its segment and lies slightly
        // higher, so it blends on top.
        if (filled > 0)
            world_sprites_.triangle(nullptr, {point(0, 0, 0.03f), {0.5f, 0.5f}, color},
                                    {point(a0, filled, 0.03f), {0, 0}, color},
                                    {point(a1, filled, 0.03f), {1, 0}, color});
    }
}

void Renderer::overlay_list(SpriteList& list, const glm::vec4& color) {
    float w = float(pass_size_.x), h = float(pass_size_.y);
    list.quad(nullptr, {{0, 0, 0}, {0, 0}, color}, {{w, 0, 0}, {1, 0}, color}, {{w, h, 0}, {1, 1}, color},
              {{0, h, 0}, {0, 1}, color});
}

void Renderer::overlay(const glm::vec4& color, bool over_ui) {
    // An invisible overlay adds no vertices, so a finished fade costs no draw call.
    if (color.a <= 0) return;
    overlay_list(over_ui ? overlays_over_ : overlays_under_, color);
}

// Leaves the shader in use. Uniforms stay with their program, so end_frame() calls this once per
// shader and afterwards only switches back to it.
void Renderer::prepare_shader(Shader& s, bool world) {
    s.use();
    s.set("u_texture", 0);
    if (!world) return;
    s.set("u_view_projection", view_projection_);
    s.set("u_camera", camera_position_);
    s.set("u_fog_on", setup_.fog.enabled ? 1 : 0);
    s.set("u_fog_color", setup_.fog.color);
    s.set("u_fog_range", glm::vec2(setup_.fog.start, setup_.fog.end));
    s.set("u_ambient", setup_.ambient);
    glm::vec3 sun = setup_.sun.direction;
    // Normalising a zero vector would give NaN, so a sun without a direction shines straight down.
    s.set("u_sun_direction", glm::length(sun) > 1e-6f ? glm::normalize(sun) : glm::vec3(0, -1, 0));
    s.set("u_sun_color", setup_.sun.color * setup_.sun.intensity);
    glm::vec4 pos[kMaxLights], col[kMaxLights];
    for (std::size_t i = 0; i < frame_lights_.size(); ++i) {
        // The light's range travels in w; only the first u_light_count entries of both arrays are
        // filled.
        pos[i] = glm::vec4(frame_lights_[i].position, frame_lights_[i].range);
        col[i] = glm::vec4(frame_lights_[i].color * frame_lights_[i].intensity, 1);
    }
    s.set("u_light_count", int(frame_lights_.size()));
    s.set_array("u_light_position", pos, int(frame_lights_.size()));
    s.set_array("u_light_color", col, int(frame_lights_.size()));
}

// Uploads one list and returns the number of draws issued, which is 0 for an empty list or a
// missing shader. Commands run in list order, so later sprites cover earlier ones where depth does
// not decide.
int Renderer::draw_sprites(const SpriteList& list, const glm::mat4& view_projection, bool world, bool fog) {
    if (list.empty()) return 0;
    ShaderEntry* e = shaders_.find(world ? "Sprite" : "UI");
    if (!e) return 0;
    Shader& s = *e->shader;
    s.use();
    s.set("u_texture", 0);
    s.set("u_view_projection", view_projection);
    s.set("u_fog_on", fog && setup_.fog.enabled ? 1 : 0);
    s.set("u_camera", camera_position_);
    s.set("u_fog_color", setup_.fog.color);
    s.set("u_fog_range", glm::vec2(setup_.fog.start, setup_.fog.end));
    glBindVertexArray(sprite_vao_);
    glBindBuffer(GL_ARRAY_BUFFER, sprite_vbo_);
    // Gives the buffer new storage each time, so the several lists of a frame can reuse it without
    // disturbing draws already queued.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list.vertices().size() * sizeof(SpriteVertex)), list.vertices().data(),
                 GL_STREAM_DRAW);
    stats_.sprite_vertices += int(list.vertices().size());
    int calls = 0;
    bool scissor_on = false;
    for (const auto& cmd : list.commands()) {
        if (cmd.count == 0) continue;
        if (cmd.scissor) {
            // Holds x, y, width and height, with y at the top edge. In a pass 720 high, y 100 and
            // height 50 give a GL bottom edge of 720 - 150 = 570.
            const glm::ivec4& r = *cmd.scissor;
            if (r.z <= 0 || r.w <= 0) continue;  // clipped away entirely
            if (!scissor_on) glEnable(GL_SCISSOR_TEST);
            scissor_on = true;
            // UI rectangles are y-down; GL's scissor is y-up.
            glScissor(r.x, pass_size_.y - (r.y + r.w), r.z, r.w);
        } else if (scissor_on) {
            glDisable(GL_SCISSOR_TEST);
            scissor_on = false;
        }
        glBindTexture(GL_TEXTURE_2D, cmd.texture ? cmd.texture->id() : white_->id());
        glDrawArrays(GL_TRIANGLES, GLint(cmd.first), GLsizei(cmd.count));
        ++calls;
    }
    // A scissor left on would clip the next list as well.
    if (scissor_on) glDisable(GL_SCISSOR_TEST);
    return calls;
}

int Renderer::end_frame() {
    if (!in_frame_) return 0;
    // Closes the pass, so a second call returns 0 and submit() ignores meshes until the next
    // begin_frame().
    in_frame_ = false;
    int calls = 0;
    if (target_) target_->bind();
    else glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, pass_size_.x, pass_size_.y);
    // glClear obeys both the scissor and the depth mask, so these two must be reset before it or
    // parts of the old picture or depth would remain.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(setup_.clear_color.r, setup_.clear_color.g, setup_.clear_color.b, setup_.clear_color.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glActiveTexture(GL_TEXTURE0);
    // Alpha has its own factors so that coverage adds up properly in a target: alpha 0.5 over a
    // cleared 0 stores 0.5, where the colour factors would store 0.25.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Our view matrix mirrors Z (see CameraMath), so outward faces arrive clockwise.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);

    // Solid meshes grouped so each (shader, material, mesh) is one instanced call;
    // transparent ones far to near, merging neighbours that happen to match.
    auto key = [](const Item& i) { return std::tuple(i.shader, i.material, i.mesh); };
    std::sort(opaque_.begin(), opaque_.end(), [&](const Item& a, const Item& b) { return key(a) < key(b); });
    // Stable, so items at equal depth keep their submission order. Depths 2, 9, 5 are drawn as 9,
    // 5, 2.
    std::stable_sort(transparent_.begin(), transparent_.end(),
                     [](const Item& a, const Item& b) { return a.depth > b.depth; });
    instances_.clear();
    instances_.reserve(opaque_.size() + transparent_.size());
    // Must follow both sorts, because draw_list finds matrices by item index. Solid items come
    // first and transparent ones start at opaque_.size().
    for (const auto& i : opaque_) instances_.push_back(i.model);
    for (const auto& i : transparent_) instances_.push_back(i.model);
    if (!instances_.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, instance_buffer_);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances_.size() * sizeof(glm::mat4)), instances_.data(),
                     GL_STREAM_DRAW);
    }

    // The sky goes after the solid meshes, at the far plane behind a depth test, so
    // only the pixels nothing covers are shaded for it (software GL is fill-bound).
    auto draw_sky = [&] {
        if (!setup_.sky.enabled) return;
        ShaderEntry* sky = shaders_.find("Sky");
        if (!sky) return;
        glDepthMask(GL_FALSE);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        sky->shader->use();
        sky->shader->set("u_inverse_view_projection", glm::inverse(view_projection_));
        sky->shader->set("u_sky_top", setup_.sky.top);
        sky->shader->set("u_sky_horizon", setup_.sky.horizon);
        sky->shader->set("u_sky_bottom", setup_.sky.bottom);
        glBindVertexArray(empty_vao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++calls;
    };
    glEnable(GL_DEPTH_TEST);
    // Less-or-equal rather than less: the sky lies at the far plane, the same depth the clear
    // wrote, and would otherwise fail everywhere.
    glDepthFunc(GL_LEQUAL);
    // Shared by the solid and transparent lists, so a shader used in both receives the pass
    // uniforms once.
    std::set<const Shader*> prepared;
    auto draw_list = [&](std::vector<Item>& items, std::size_t first_instance, bool blended) {
        const ShaderEntry* shader = nullptr;
        const Material* material = nullptr;
        for (std::size_t i = 0; i < items.size();) {
            std::size_t j = i + 1;
            while (j < items.size() && same_batch(items[j], items[i])) ++j;
            const Item& it = items[i];
            if (it.shader != shader) {
                shader = it.shader;
                Shader& s = *shader->shader;
                if (prepared.insert(&s).second) prepare_shader(s, true);
                else s.use();
                // Colour, UV and alpha uniforms belong to the program, so a shader change forces
                // the material to be set again.
                material = nullptr;
            }
            Shader& s = *shader->shader;
            if (it.material != material) {
                material = it.material;
                bool two_sided = material->double_sided || shader->double_sided;
                if (two_sided) glDisable(GL_CULL_FACE);
                else glEnable(GL_CULL_FACE);
                const Texture* tex = material->main_texture ? material->main_texture.get() : white_.get();
                glm::vec2 scale = material->texture_scale, offset = material->texture_offset;
                // With uv * scale + offset, mirroring v means 1 - (v * scale + offset). Scale 2
                // and offset 0.25 become -2 and 0.75, so v = 0.1 gives 0.55 instead of 0.45.
                if (tex->flip_y()) {
                    scale.y = -scale.y;
                    offset.y = 1.f - offset.y;
                }
                glBindTexture(GL_TEXTURE_2D, tex->id());
                s.set("u_color", material->color);
                s.set("u_uv_transform", glm::vec4(scale, offset));
                s.set("u_alpha_scale", blended ? 1.f : 0.f);
            }
            // Points the instance attributes at this batch's first matrix. A matrix takes 64
            // bytes, so after 3 solid items the first transparent one starts at byte 192.
            it.mesh->bind(instance_buffer_, (first_instance + i) * sizeof(glm::mat4));
            it.mesh->draw_instanced(int(j - i));
            ++calls;
            ++stats_.batches;
            i = j;
        }
    };
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    draw_list(opaque_, 0, false);
    draw_sky();
    glEnable(GL_BLEND);
    // Transparent meshes and world sprites are still tested against solid depth but write none, so
    // they cannot cut holes in what is blended after them.
    glDepthMask(GL_FALSE);
    draw_list(transparent_, opaque_.size(), true);

    // draw_list leaves culling as its last material wanted it, and sprites must show whichever way
    // they wind.
    glDisable(GL_CULL_FACE);
    calls += draw_sprites(world_sprites_, view_projection_, true, true);

    glDisable(GL_DEPTH_TEST);
    // Bottom and top are swapped to put y = 0 at the upper edge: in a pass 720 high, y 0 maps to
    // +1 and y 720 to -1.
    const glm::mat4 pixels = glm::ortho(0.f, float(pass_size_.x), float(pass_size_.y), 0.f, -1.f, 1.f);
    calls += draw_sprites(overlays_under_, pixels, false, false);
    calls += draw_sprites(ui_.list(), pixels, false, false);
    calls += draw_sprites(overlays_over_, pixels, false, false);

    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    if (target_) glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Counts sky, sprite and mesh draws together, while stats_.batches counts the mesh draws
    // alone.
    stats_.draw_calls = calls;
    return calls;
}

} // namespace lp
