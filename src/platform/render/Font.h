#pragma once
// A TTF font baked at one pixel size into a glyph atlas (Latin-1 plus the few
// typographic marks our texts use). Layout, wrapping and measuring are CPU work and
// need no GL; the atlas becomes a texture on first draw. A font that cannot be read
// still lays text out and draws each glyph as a magenta box (and says so in the log).
#include "platform/render/Texture.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lp {

enum class TextAlign { left, center, right };
enum class TextVAlign { top, middle, bottom };

// One glyph's rectangle in layout pixels (y down) and its atlas corners.
struct GlyphQuad {
    glm::vec2 p0{0}, p1{0};
    glm::vec2 uv0{0}, uv1{0};
};

// A laid-out line: byte range of the text and its width in pixels.
struct TextLine {
    std::size_t begin = 0, end = 0;
    float width = 0;
};

class Font {
public:
    // Never null: a font that cannot be read gives the placeholder font.
    static std::unique_ptr<Font> load(const std::string& path, float pixel_height);
    ~Font();

    bool ok() const { return ok_; }
    float size() const { return size_; }
    float ascent() const { return ascent_; }
    float line_height() const { return line_height_; }
    // Horizontal advance of one character in pixels.
    float advance(char32_t c) const;

    // Lines split at line feeds and, when max_width > 0, wrapped at spaces (a word
    // longer than the width breaks between characters). Trailing spaces do not count.
    std::vector<TextLine> wrap(std::string_view text, float max_width) const;
    // Width of the widest line and the height of all lines.
    glm::vec2 measure(std::string_view text, float max_width = 0) const;
    // Glyph rectangles of the text placed inside rect (x, y, width, height; y down).
    void layout(std::string_view text, const glm::vec4& rect, TextAlign align, TextVAlign valign, bool wrap,
                std::vector<GlyphQuad>& out) const;

    int atlas_size() const { return atlas_size_; }
    // The atlas texture (white with coverage in alpha), made on first call; needs GL.
    Texture& texture();

    struct Glyph {
        float x0, y0, x1, y1;  // offsets from the pen on the baseline, pixels
        float u0, v0, u1, v1;
        float advance;
    };

private:
    Font() = default;
    const Glyph* glyph(char32_t c) const;
    float run_width(std::string_view text, std::size_t begin, std::size_t end) const;

    bool ok_ = false;
    float size_ = 16;
    float ascent_ = 0;
    float line_height_ = 0;
    int atlas_size_ = 0;
    std::vector<std::uint8_t> atlas_;          // coverage
    std::vector<char32_t> codepoints_;         // sorted
    std::vector<Glyph> glyphs_;                // parallel to codepoints_
    std::shared_ptr<Texture> texture_;
};

// UTF-8 decoding shared by layout and text input: the code point at `i`, moving `i`
// past it; a broken sequence reads as U+FFFD and moves one byte.
char32_t next_codepoint(std::string_view text, std::size_t& i);

} // namespace lp
