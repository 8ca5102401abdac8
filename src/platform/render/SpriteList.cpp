#include "platform/render/SpriteList.h"

namespace lp {

void SpriteList::clear() {
    vertices_.clear();
    commands_.clear();
    scissor_.reset();
}

namespace {

// Plain-colour vertices carry this uv; the sprite shaders then ignore the texture, so
// a panel behind a label joins the label's draw call instead of splitting it.
constexpr glm::vec2 kNoTexture{-2, -2};

} // namespace

SpriteList::Command& SpriteList::command_for(const Texture* texture) {
    if (!commands_.empty() && commands_.back().scissor == scissor_) {
        Command& last = commands_.back();
        if (texture == nullptr || last.texture == texture) return last;
        if (last.texture == nullptr) {
            last.texture = texture;  // everything so far was plain colour
            return last;
        }
    }
    commands_.push_back({texture, scissor_, vertices_.size(), 0});
    return commands_.back();
}

void SpriteList::quad(const Texture* texture, const SpriteVertex& a, const SpriteVertex& b, const SpriteVertex& c,
                      const SpriteVertex& d) {
    Command& cmd = command_for(texture);
    std::size_t first = vertices_.size();
    vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
    if (!texture)
        for (std::size_t i = first; i < vertices_.size(); ++i) vertices_[i].uv = kNoTexture;
    cmd.count += 6;
}

void SpriteList::triangle(const Texture* texture, const SpriteVertex& a, const SpriteVertex& b, const SpriteVertex& c) {
    Command& cmd = command_for(texture);
    std::size_t first = vertices_.size();
    vertices_.insert(vertices_.end(), {a, b, c});
    if (!texture)
        for (std::size_t i = first; i < vertices_.size(); ++i) vertices_[i].uv = kNoTexture;
    cmd.count += 3;
}

} // namespace lp
