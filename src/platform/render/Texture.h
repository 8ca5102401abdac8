#pragma once
// A picture on the GPU. Pictures come from PNG assets (through the file layer, so they
// load from an app package too), from RGBA pixels the game makes, or from a render
// target. A picture that cannot be loaded becomes a visible magenta placeholder and a
// log line, never a crash.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lp {

class Texture {
public:
    struct Options {
        bool smooth = true;  // linear filtering (false: nearest, for pixel-art icons)
        bool repeat = true;  // repeat wraps so texture offsets scroll; false clamps
    };

    // rgba holds width * height * 4 bytes, top row first. Bad sizes give the placeholder.
    static std::shared_ptr<Texture> from_pixels(int width, int height, const std::vector<std::uint8_t>& rgba,
                                                Options options);
    static std::shared_ptr<Texture> from_pixels(int width, int height, const std::vector<std::uint8_t>& rgba) {
        return from_pixels(width, height, rgba, Options{});
    }
    // An asset name such as "art/coin.png" (relative to the asset root) or an absolute path.
    static std::shared_ptr<Texture> load(const std::string& name, Options options);
    static std::shared_ptr<Texture> load(const std::string& name) { return load(name, Options{}); }
    // Decodes PNG bytes; nullopt-like empty vector when they are not an image.
    static bool decode_png(const std::vector<std::uint8_t>& bytes, int& width, int& height,
                           std::vector<std::uint8_t>& rgba);
    static std::shared_ptr<Texture> placeholder();  // a new 2 x 2 magenta picture

    // Wraps a GL texture made elsewhere (render targets); takes ownership.
    Texture(unsigned gl_id, int width, int height, bool flip_y);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    unsigned id() const { return id_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // True for pictures drawn by GL (bottom row first): samplers swap v for them.
    bool flip_y() const { return flip_y_; }
    bool is_placeholder() const { return placeholder_; }
    const std::string& name() const { return name_; }

private:
    unsigned id_ = 0;
    int width_ = 0, height_ = 0;
    bool flip_y_ = false;
    bool placeholder_ = false;
    std::string name_;
};

} // namespace lp
