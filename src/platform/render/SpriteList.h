#pragma once
// Textured, coloured triangles collected on the CPU during a frame (UI rectangles,
// text, billboards, lines, particles, the ground arc) and drawn in as few calls as
// their textures and clip rectangles allow. No GL here: the renderer uploads it.
#include "platform/render/Texture.h"

#include <glm/glm.hpp>

#include <optional>
#include <vector>

namespace lp {

struct SpriteVertex {
    glm::vec3 position{0};
    glm::vec2 uv{0};
    glm::vec4 color{1};
};

class SpriteList {
public:
    // A run of vertices (triangle list) sharing a texture and a clip rectangle.
    struct Command {
        const Texture* texture = nullptr;    // nullptr: only plain-colour vertices
        std::optional<glm::ivec4> scissor;   // x, y, width, height in pixels, y down
        std::size_t first = 0;
        std::size_t count = 0;
    };

    void clear();
    void set_scissor(std::optional<glm::ivec4> scissor) { scissor_ = scissor; }
    const std::optional<glm::ivec4>& scissor() const { return scissor_; }

    // Corners in order around the quad (two triangles: 0 1 2, 0 2 3). texture nullptr
    // is plain colour: it never starts a new command.
    void quad(const Texture* texture, const SpriteVertex& a, const SpriteVertex& b, const SpriteVertex& c,
              const SpriteVertex& d);
    void triangle(const Texture* texture, const SpriteVertex& a, const SpriteVertex& b, const SpriteVertex& c);

    const std::vector<SpriteVertex>& vertices() const { return vertices_; }
    const std::vector<Command>& commands() const { return commands_; }
    bool empty() const { return vertices_.empty(); }

private:
    Command& command_for(const Texture* texture);

    std::vector<SpriteVertex> vertices_;
    std::vector<Command> commands_;
    std::optional<glm::ivec4> scissor_;
};

} // namespace lp
