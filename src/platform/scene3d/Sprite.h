#pragma once
// A flat picture of the game: a PNG in assets/art by name ("coin", "fish_3").
// Sprites are plain data (name, file and size) so scene files and headless runs use
// them without a GL context; the render system turns one into a texture when drawn.
// A sprite's texture can also be a material's main texture (skins, posters).
#include "platform/core/Asset.h"

#include <memory>
#include <string>

namespace lp {

struct Sprite {
    std::string name;            // "coin"
    std::string file;            // "art/coin.png"
    int width = 0, height = 0;   // pixels
    float pixels_per_unit = 100; // how many pixels make one world unit on a sprite renderer

    Vec2 world_size() const { return Vec2(float(width), float(height)) / pixels_per_unit; }
};

template <> struct AssetTraits<Sprite> {
    static const char* kind() { return "sprite"; }
    // Reads only the PNG header: pixels are decoded when the picture is first drawn.
    static std::shared_ptr<const Sprite> load(const std::string& name, LoadErrors& errors);
};

} // namespace lp
