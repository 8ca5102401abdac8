/*
 * Turns image files or raw RGBA bytes into GL textures, with a magenta picture standing in for
 * whatever fails. load() reads the file, decode_png() expands it to four channels, and
 * from_pixels() checks the size before upload() creates the GL texture. The Texture object owns
 * that id and deletes it when the last shared_ptr goes, so both creation and release need a
 * current GL context.
 */
#include "platform/render/Texture.h"

#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/render/Gl.h"

#include <stb_image.h>

namespace lp {
namespace {

// Leaves the new texture bound on the active unit. The pixels must be tightly packed rows of four
// bytes per pixel.
unsigned upload(int width, int height, const std::uint8_t* rgba, const Texture::Options& o) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    GLint filter = o.smooth ? GL_LINEAR : GL_NEAREST;
    if (o.smooth) {
        // The minifying filter below reads the mipmaps, so the texture would be incomplete without
        // them.
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    } else {
        // Must be set even for plain nearest filtering: GL's default minifying filter expects
        // mipmaps, and none are made on this path.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    GLint wrap = o.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return id;
}

bool is_absolute(const std::string& name) { return !name.empty() && name.front() == '/'; }

} // namespace

Texture::Texture(unsigned gl_id, int width, int height, bool flip_y)
    : id_(gl_id), width_(width), height_(height), flip_y_(flip_y) {}

Texture::~Texture() {
    if (id_) {
        GLuint id = id_;
        glDeleteTextures(1, &id);
    }
}

std::shared_ptr<Texture> Texture::placeholder() {
    const std::vector<std::uint8_t> magenta = {255, 0, 255, 255, 255, 0, 255, 255, 255, 0, 255, 255, 255, 0, 255, 255};
    // Nearest and repeating. Each call makes its own texture, so load() can put the requested name
    // on it without renaming another placeholder.
    auto t = std::make_shared<Texture>(upload(2, 2, magenta.data(), Options{false, true}), 2, 2, false);
    t->placeholder_ = true;
    t->name_ = "placeholder";
    return t;
}

std::shared_ptr<Texture> Texture::from_pixels(int width, int height, const std::vector<std::uint8_t>& rgba,
                                              Options options) {
    // GL reads width * height * 4 bytes without knowing the vector's size, so a short one would be
    // read past its end. A 2 x 2 picture needs exactly 16 bytes. The casts come before the
    // multiplication to avoid int overflow.
    if (width <= 0 || height <= 0 || rgba.size() != std::size_t(width) * std::size_t(height) * 4) {
        log::error("Picture of {}x{} with {} bytes of pixels is not a whole RGBA image; showing the placeholder",
                   width, height, rgba.size());
        return placeholder();
    }
    return std::make_shared<Texture>(upload(width, height, rgba.data(), options), width, height, false);
}

bool Texture::decode_png(const std::vector<std::uint8_t>& bytes, int& width, int& height,
                         std::vector<std::uint8_t>& rgba) {
    if (bytes.empty()) return false;
    int channels = 0;
    // The final 4 forces RGBA output whatever the file holds; channels only receives the file's
    // own count.
    stbi_uc* px = stbi_load_from_memory(bytes.data(), int(bytes.size()), &width, &height, &channels, 4);
    if (!px) return false;
    rgba.assign(px, px + std::size_t(width) * std::size_t(height) * 4);
    stbi_image_free(px);
    return true;
}

std::shared_ptr<Texture> Texture::load(const std::string& name, Options options) {
    std::string path = is_absolute(name) ? name : files::asset_path(name);
    auto bytes = files::read_bytes(path);
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    if (!bytes) {
        log::error("Picture '{}' is missing ({}); showing the magenta placeholder", name, path);
    } else if (!decode_png(*bytes, w, h, rgba)) {
        log::error("Picture '{}' could not be read ({}); showing the magenta placeholder", name,
                   stbi_failure_reason() ? stbi_failure_reason() : "unknown format");
    } else {
        auto t = from_pixels(w, h, rgba, options);
        t->name_ = name;
        return t;
    }
    auto t = placeholder();
    // Keeps the requested name instead of "placeholder", so the missing picture can be identified;
    // is_placeholder() still returns true.
    t->name_ = name;
    return t;
}

} // namespace lp
