#pragma once
// The 2D layer in pixels: (0, 0) is the top-left corner of the screen, y grows down,
// rectangles are (x, y, width, height). Widgets draw into it in order (later on top);
// the renderer draws it after the world and its overlays.
#include "platform/render/Font.h"
#include "platform/render/SpriteList.h"

#include <glm/glm.hpp>

#include <string_view>
#include <vector>

namespace lp {

class UiBatch {
public:
    // Starts a new frame of UI for a screen of this size.
    void begin(const glm::vec2& screen_size);
    glm::vec2 screen_size() const { return screen_; }

    // uv is (u0, v0, u1, v1) with v0 at the picture's top. texture nullptr: plain colour.
    void rect(const glm::vec4& r, const glm::vec4& color, const Texture* texture = nullptr,
              const glm::vec4& uv = {0, 0, 1, 1});
    // A bar filled `amount` (0..1) of its width from the left (or the right).
    void fill_horizontal(const glm::vec4& r, float amount, const glm::vec4& color, const Texture* texture = nullptr,
                         const glm::vec4& uv = {0, 0, 1, 1}, bool from_right = false);
    // A pie filled `amount` (0..1) starting at 12 o'clock, clockwise unless told.
    void fill_radial(const glm::vec4& r, float amount, const glm::vec4& color, const Texture* texture = nullptr,
                     const glm::vec4& uv = {0, 0, 1, 1}, bool clockwise = true);
    // A panel whose corners keep their size: border = left, top, right, bottom in the
    // picture's pixels, drawn at the same size on screen.
    void nine_slice(const glm::vec4& r, const Texture& texture, const glm::vec4& border, const glm::vec4& color);

    void text(Font& font, std::string_view text, const glm::vec4& r, const glm::vec4& color,
              TextAlign align = TextAlign::left, TextVAlign valign = TextVAlign::top, bool wrap = true);

    // Clip rectangles nest: each one is cut to the one around it.
    void push_scissor(const glm::vec4& r);
    void pop_scissor();

    const SpriteList& list() const { return list_; }

private:
    glm::vec4 flip_uv(const Texture* texture, glm::vec4 uv) const;

    glm::vec2 screen_{0};
    SpriteList list_;
    std::vector<glm::ivec4> scissors_;
    std::vector<GlyphQuad> glyphs_;
};

} // namespace lp
