/*
 * Bounds-checked pixel reads and PNG writing for a tightly packed RGBA picture.
 */
#include "platform/render/Image.h"

#include "platform/core/Log.h"

#include <stb_image_write.h>

#include <filesystem>

namespace lp {

glm::u8vec4 Image::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return glm::u8vec4(0);
    std::size_t i = (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

bool Image::write_png(const std::string& path) const {
    // The size check keeps the PNG writer from reading past the end of rgba, which it takes to
    // hold width * height * 4 bytes.
    if (empty() || rgba.size() != std::size_t(width) * std::size_t(height) * 4) {
        log::error("No picture to write to {}", path);
        return false;
    }
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    // A failure here is left in ec and shows up as a failed write below.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        log::error("Could not write the picture {}", path);
        return false;
    }
    return true;
}

} // namespace lp
