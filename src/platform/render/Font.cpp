/*
 * Bakes a TTF file into one coverage atlas at a fixed pixel size and places UTF-8 text as quads
 * over it. load does all the baking and leaves ok_ false on failure, which switches advance,
 * layout and texture to plain placeholder boxes. measure and layout both break lines through wrap,
 * so for the same width a measured block and a drawn one agree. Positions in a text are byte
 * offsets throughout, and next_codepoint moves them from one character to the next.
 */
#include "platform/render/Font.h"

#include "platform/core/Files.h"
#include "platform/core/Log.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>

namespace lp {
namespace {

// Marks that show up in our own texts beyond Latin-1.
constexpr char32_t kExtras[] = {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC, 0xFFFD};

// Also used on raw bytes when walking backwards: every byte of a multi-byte UTF-8 sequence has its
// top bit set, so none can pass for a space or tab.
bool is_space(char32_t c) { return c == ' ' || c == '\t'; }

} // namespace

char32_t next_codepoint(std::string_view s, std::size_t& i) {
    auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
        ++i;
        return c;
    }
    // The lead byte's high bits tell how many bytes follow: 110xxxxx one, 1110xxxx two, 11110xxx
    // three. A stray continuation byte matches none and gives -1.
    int extra = (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || i + std::size_t(extra) >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    // Keeps the lead byte's payload bits; each following byte then adds six. For E2 82 AC extra is
    // 2: E2 & 0F gives 2, then 0x82, then 0x20AC, the euro sign.
    char32_t cp = c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        auto b = static_cast<unsigned char>(s[i + std::size_t(k)]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += std::size_t(extra) + 1;
    return cp;
}

Font::~Font() = default;

std::unique_ptr<Font> Font::load(const std::string& path, float pixel_height) {
    std::unique_ptr<Font> f(new Font());
    f->size_ = std::max(pixel_height, 1.f);
    // The bytes must live until packing is done, because stb_truetype keeps a pointer into them
    // and makes no copy.
    auto bytes = files::read_bytes(path);
    stbtt_fontinfo info;
    if (!bytes || bytes->empty() || !stbtt_InitFont(&info, bytes->data(), stbtt_GetFontOffsetForIndex(bytes->data(), 0))) {
        log::error("Font '{}' could not be read; text in it shows as magenta boxes", path);
        f->ascent_ = f->size_ * 0.8f;
        f->line_height_ = f->size_ * 1.2f;
        return f;
    }
    float scale = stbtt_ScaleForPixelHeight(&info, f->size_);
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
    f->ascent_ = float(asc) * scale;
    // desc is negative below the baseline, so subtracting it adds the depth: 800, -200 and a gap
    // of 100 make 1100 font units per line.
    f->line_height_ = float(asc - desc + gap) * scale;

    for (char32_t c = 32; c < 127; ++c) f->codepoints_.push_back(c);
    for (char32_t c = 160; c < 256; ++c) f->codepoints_.push_back(c);
    for (char32_t c : kExtras) f->codepoints_.push_back(c);
    // Sorting comes before the copy into cps: glyphs_ is filled in the order of cps, and glyph()
    // uses an index found in codepoints_ to pick from it.
    std::sort(f->codepoints_.begin(), f->codepoints_.end());
    std::vector<int> cps(f->codepoints_.begin(), f->codepoints_.end());
    std::vector<stbtt_packedchar> packed(cps.size());
    stbtt_pack_range range{};
    range.font_size = f->size_;
    range.array_of_unicode_codepoints = cps.data();
    range.num_chars = int(cps.size());
    range.chardata_for_range = packed.data();

    // The smallest square atlas the glyphs fit in.
    for (int side = 128; side <= 4096; side *= 2) {
        std::vector<std::uint8_t> pixels(std::size_t(side) * std::size_t(side));
        stbtt_pack_context pc;
        if (!stbtt_PackBegin(&pc, pixels.data(), side, side, 0, 1, nullptr)) break;
        int fitted = stbtt_PackFontRanges(&pc, bytes->data(), 0, &range, 1);
        stbtt_PackEnd(&pc);
        if (fitted) {
            f->atlas_ = std::move(pixels);
            f->atlas_size_ = side;
            break;
        }
    }
    // codepoints_ is emptied to stay in step with the empty glyphs_. The font keeps its real
    // ascent and line height but draws boxes, as ok_ is still false.
    if (f->atlas_size_ == 0) {
        log::error("Font '{}' at {} px does not fit an atlas; text in it shows as magenta boxes", path, f->size_);
        f->codepoints_.clear();
        return f;
    }
    const float inv = 1.f / float(f->atlas_size_);
    for (const auto& p : packed)
        f->glyphs_.push_back({p.xoff, p.yoff, p.xoff2, p.yoff2, float(p.x0) * inv, float(p.y0) * inv,
                              float(p.x1) * inv, float(p.y1) * inv, p.xadvance});
    f->ok_ = true;
    return f;
}

// Binary search over codepoints_. A missing tab falls back to the space, any other missing
// character to '?', and a missing '?' ends the recursion with null.
const Font::Glyph* Font::glyph(char32_t c) const {
    auto it = std::lower_bound(codepoints_.begin(), codepoints_.end(), c);
    if (it == codepoints_.end() || *it != c) {
        if (c == '?') return nullptr;
        return glyph(c == '\t' ? U' ' : U'?');
    }
    return &glyphs_[std::size_t(it - codepoints_.begin())];
}

float Font::advance(char32_t c) const {
    if (!ok_) return c == '\n' ? 0.f : size_ * 0.6f;
    const Glyph* g = glyph(c);
    return g ? g->advance : 0.f;
}

float Font::run_width(std::string_view text, std::size_t begin, std::size_t end) const {
    // Trailing spaces are left out so right and centre alignment sit on the last letter.
    while (end > begin && is_space(char32_t(text[end - 1]))) --end;
    float w = 0;
    for (std::size_t i = begin; i < end;) w += advance(next_codepoint(text, i));
    return w;
}

// Remembers the last space and breaks once a character would overflow. With 10 px characters and
// max_width 50, "ab cde" overflows at 'e': the first line is bytes 0 to 2, 20 px wide, and the
// next starts at 'c'. An empty text still gives one empty line, and a final line feed opens one
// more.
std::vector<TextLine> Font::wrap(std::string_view text, float max_width) const {
    std::vector<TextLine> lines;
    std::size_t para = 0;
    while (true) {
        std::size_t para_end = text.find('\n', para);
        if (para_end == std::string_view::npos) para_end = text.size();
        std::size_t line_start = para;
        std::size_t last_space = std::string_view::npos;
        float width = 0;
        for (std::size_t i = para; i < para_end;) {
            std::size_t at = i;
            char32_t c = next_codepoint(text, i);
            float w = advance(c);
            if (is_space(c)) {
                last_space = at;
            } else if (max_width > 0 && width + w > max_width && at > line_start) {
                if (last_space != std::string_view::npos && last_space > line_start) {
                    // A wrapped line ends at its last letter; the spaces at the break
                    // belong to neither line.
                    std::size_t end = last_space;
                    while (end > line_start && is_space(char32_t(text[end - 1]))) --end;
                    lines.push_back({line_start, end, run_width(text, line_start, end)});
                    line_start = last_space + 1;
                } else {
                    lines.push_back({line_start, at, run_width(text, line_start, at)});
                    line_start = at;
                }
                last_space = std::string_view::npos;
                while (line_start < at && is_space(char32_t(text[line_start]))) ++line_start;
                // The characters between the new line start and `at` have moved down with the
                // break, so their width is counted again before w is added.
                width = run_width(text, line_start, at);
            }
            width += w;
        }
        lines.push_back({line_start, para_end, run_width(text, line_start, para_end)});
        if (para_end >= text.size()) break;
        para = para_end + 1;
    }
    return lines;
}

glm::vec2 Font::measure(std::string_view text, float max_width) const {
    auto lines = wrap(text, max_width);
    float w = 0;
    for (const auto& l : lines) w = std::max(w, l.width);
    return {w, float(lines.size()) * line_height_};
}

// Quads are appended and out is not cleared. Text taller than rect spills over; with middle
// alignment it does so equally at both ends, as 140 px of lines in 100 start at -20.
void Font::layout(std::string_view text, const glm::vec4& rect, TextAlign align, TextVAlign valign, bool wrap_lines,
                  std::vector<GlyphQuad>& out) const {
    auto lines = wrap(text, wrap_lines ? rect.z : 0.f);
    float total = float(lines.size()) * line_height_;
    float y = rect.y;
    if (valign == TextVAlign::middle) y += (rect.w - total) * 0.5f;
    if (valign == TextVAlign::bottom) y += rect.w - total;
    for (const auto& line : lines) {
        float x = rect.x;
        if (align == TextAlign::center) x += (rect.z - line.width) * 0.5f;
        if (align == TextAlign::right) x += rect.z - line.width;
        // Whole pixels keep small text crisp.
        x = std::round(x);
        // Only the drawn baseline is rounded; y keeps its fraction, so rounding errors do not add
        // up over many lines.
        float baseline = std::round(y + ascent_);
        for (std::size_t i = line.begin; i < line.end;) {
            char32_t c = next_codepoint(text, i);
            if (!ok_) {
                if (!is_space(c))
                    out.push_back({{x + size_ * 0.05f, baseline - ascent_ * 0.9f}, {x + size_ * 0.55f, baseline},
                                   {0, 0}, {1, 1}});
                x += advance(c);
                continue;
            }
            const Glyph* g = glyph(c);
            if (!g) continue;
            // Blank glyphs such as the space have no box and only move the pen.
            if (g->x1 > g->x0)
                out.push_back({{x + g->x0, baseline + g->y0}, {x + g->x1, baseline + g->y1}, {g->u0, g->v0},
                               {g->u1, g->v1}});
            x += g->advance;
        }
        y += line_height_;
    }
}

Texture& Font::texture() {
    if (!texture_) {
        if (!ok_) {
            texture_ = Texture::placeholder();
        } else {
            std::vector<std::uint8_t> rgba(atlas_.size() * 4);
            for (std::size_t i = 0; i < atlas_.size(); ++i) {
                rgba[i * 4 + 0] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = 255;
                rgba[i * 4 + 3] = atlas_[i];
            }
            texture_ = Texture::from_pixels(atlas_size_, atlas_size_, rgba, Texture::Options{true, false});
        }
    }
    return *texture_;
}

} // namespace lp
