/*
 * Turns UI shapes and text into coloured triangles in pixel coordinates, appended to one
 * SpriteList in call order. begin() empties the list and the clip stack for a new frame. Bars and
 * nine-slice panels are cut into pieces that go through rect(), while partial pies and glyphs go
 * to the list directly. The top of the clip stack applies to whatever is added after it, so a push
 * has to be popped before drawing outside that area.
 */
#include "platform/render/UiBatch.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace lp {
namespace {

SpriteVertex vtx(float x, float y, float u, float v, const glm::vec4& c) { return {{x, y, 0}, {u, v}, c}; }

} // namespace

void UiBatch::begin(const glm::vec2& screen_size) {
    screen_ = screen_size;
    list_.clear();
    scissors_.clear();
}

// Turns (0, 0, 1, 1) into (0, 1, 1, 0) for such pictures. Flip only once, since a second flip
// cancels the first: code that ends in rect() must pass its uv unflipped.
glm::vec4 UiBatch::flip_uv(const Texture* texture, glm::vec4 uv) const {
    // Render-target pictures are stored bottom row first.
    if (texture && texture->flip_y()) {
        uv.y = 1.f - uv.y;
        uv.w = 1.f - uv.w;
    }
    return uv;
}

void UiBatch::rect(const glm::vec4& r, const glm::vec4& color, const Texture* texture, const glm::vec4& uv_in) {
    // nine_slice() relies on this to drop slices of zero width or height.
    if (r.z <= 0 || r.w <= 0) return;
    glm::vec4 uv = flip_uv(texture, uv_in);
    float x0 = r.x, y0 = r.y, x1 = r.x + r.z, y1 = r.y + r.w;
    list_.quad(texture, vtx(x0, y0, uv.x, uv.y, color), vtx(x1, y0, uv.z, uv.y, color),
               vtx(x1, y1, uv.z, uv.w, color), vtx(x0, y1, uv.x, uv.w, color));
}

void UiBatch::fill_horizontal(const glm::vec4& r, float amount, const glm::vec4& color, const Texture* texture,
                              const glm::vec4& uv, bool from_right) {
    float a = std::clamp(amount, 0.f, 1.f);
    if (a <= 0) return;
    glm::vec4 part = r, puv = uv;
    // The picture is cut, not squeezed. For x 10, width 200 and amount 0.25 the bar is 50 wide;
    // from the right it starts at 160 and shows u 0.75 to 1.
    part.z = r.z * a;
    if (from_right) {
        part.x = r.x + r.z - part.z;
        puv.x = uv.z - (uv.z - uv.x) * a;
    } else {
        puv.z = uv.x + (uv.z - uv.x) * a;
    }
    rect(part, color, texture, puv);
}

void UiBatch::fill_radial(const glm::vec4& r, float amount, const glm::vec4& color, const Texture* texture,
                          const glm::vec4& uv_in, bool clockwise) {
    float a = std::clamp(amount, 0.f, 1.f);
    if (a <= 0 || r.z <= 0 || r.w <= 0) return;
    if (a >= 1) {
        // Passes uv_in as it came, because rect() does its own flip.
        rect(r, color, texture, uv_in);
        return;
    }
    glm::vec4 uv = flip_uv(texture, uv_in);
    // Points on the rectangle's edge in the direction of an angle measured from 12
    // o'clock, so the pie fills the picture corner to corner, not just a circle.
    auto edge = [&](float t) {
        // Scales the direction until it meets the nearer side of a unit square. For t = 0.125, d
        // is about (0.707, -0.707) and s about 0.707, which lands on the corner (1, 0). The cosine
        // is negated because y grows down. The 1e9 stands for no limit when the direction runs
        // parallel to a side, as at t = 0.
        float ang = t * glm::two_pi<float>();
        glm::vec2 d{std::sin(ang) * (clockwise ? 1.f : -1.f), -std::cos(ang)};
        float s = std::min(std::abs(d.x) > 1e-6f ? 0.5f / std::abs(d.x) : 1e9f,
                           std::abs(d.y) > 1e-6f ? 0.5f / std::abs(d.y) : 1e9f);
        return glm::vec2(0.5f) + d * s;  // 0..1 inside the rectangle
    };
    // Position and uv come from the same 0..1 point, so the picture stays undistorted however much
    // of the pie is shown.
    auto make = [&](glm::vec2 n) {
        return vtx(r.x + n.x * r.z, r.y + n.y * r.w, uv.x + (uv.z - uv.x) * n.x, uv.y + (uv.w - uv.y) * n.y, color);
    };
    SpriteVertex centre = make({0.5f, 0.5f});
    // Split at the corners (1/8, 3/8, ...) so every straight piece stays on one edge.
    std::vector<float> stops{0.f};
    // An amount of 0.5 gives the stops 0, 0.125, 0.375 and 0.5, so three triangles.
    for (float k = 0.125f; k < a; k += 0.25f) stops.push_back(k);
    stops.push_back(a);
    for (std::size_t i = 0; i + 1 < stops.size(); ++i)
        list_.triangle(texture, centre, make(edge(stops[i])), make(edge(stops[i + 1])));
}

void UiBatch::nine_slice(const glm::vec4& r, const Texture& texture, const glm::vec4& border,
                         const glm::vec4& color) {
    float tw = float(std::max(texture.width(), 1)), th = float(std::max(texture.height(), 1));
    // Borders wider than the rectangle shrink evenly so the corners never overlap.
    float l = border.x, t = border.y, rt = border.z, b = border.w;
    // Left and right borders of 30 on a width of 40 give k = 40 / 60, so each becomes 20 and the
    // middle column vanishes.
    if (l + rt > r.z && l + rt > 0) {
        float k = r.z / (l + rt);
        l *= k;
        rt *= k;
    }
    if (t + b > r.w && t + b > 0) {
        float k = r.w / (t + b);
        t *= k;
        b *= k;
    }
    const float xs[4] = {r.x, r.x + l, r.x + r.z - rt, r.x + r.z};
    const float ys[4] = {r.y, r.y + t, r.y + r.w - b, r.y + r.w};
    // Uses the original borders, not the shrunken ones, so a squeezed corner still shows its whole
    // picture. A border of 16 in a texture 64 wide ends at u = 0.25.
    const float us[4] = {0, border.x / tw, 1 - border.z / tw, 1};
    const float vs[4] = {0, border.y / th, 1 - border.w / th, 1};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            rect({xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]}, color, &texture,
                 {us[i], vs[j], us[i + 1], vs[j + 1]});
}

void UiBatch::text(Font& font, std::string_view text, const glm::vec4& r, const glm::vec4& color, TextAlign align,
                   TextVAlign valign, bool wrap) {
    // A member buffer, so its memory is reused from one text call to the next.
    glyphs_.clear();
    font.layout(text, r, align, valign, wrap, glyphs_);
    const Texture* tex = &font.texture();
    for (const auto& g : glyphs_)
        list_.quad(tex, vtx(g.p0.x, g.p0.y, g.uv0.x, g.uv0.y, color), vtx(g.p1.x, g.p0.y, g.uv1.x, g.uv0.y, color),
                   vtx(g.p1.x, g.p1.y, g.uv1.x, g.uv1.y, color), vtx(g.p0.x, g.p1.y, g.uv0.x, g.uv1.y, color));
}

void UiBatch::push_scissor(const glm::vec4& r) {
    glm::ivec4 s{int(std::floor(r.x)), int(std::floor(r.y)), int(std::ceil(r.z)), int(std::ceil(r.w))};
    // Cutting to the top entry is enough, because that one was already cut to those below it.
    // Inside (0, 0, 100, 100), a push of (80, 10, 50, 20) becomes (80, 10, 20, 20). Rectangles
    // that do not overlap get size zero, not a negative one.
    if (!scissors_.empty()) {
        const glm::ivec4& p = scissors_.back();
        int x0 = std::max(s.x, p.x), y0 = std::max(s.y, p.y);
        int x1 = std::min(s.x + s.z, p.x + p.z), y1 = std::min(s.y + s.w, p.y + p.w);
        s = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    s.z = std::max(0, s.z);
    s.w = std::max(0, s.w);
    scissors_.push_back(s);
    list_.set_scissor(s);
}

void UiBatch::pop_scissor() {
    if (!scissors_.empty()) scissors_.pop_back();
    // Goes back to the enclosing rectangle, or to no clipping once the stack is empty. A pop
    // without a push changes nothing on the stack.
    list_.set_scissor(scissors_.empty() ? std::nullopt : std::optional<glm::ivec4>(scissors_.back()));
}

} // namespace lp
