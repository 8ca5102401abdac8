/*
 * Copies pixels from a GL framebuffer into an RGBA image with the top row first, and can hand that
 * image to the PNG writer. Saving goes through the back-buffer read, which binds framebuffer 0 for
 * reading and leaves it bound.
 */
#include "platform/render/Screenshot.h"

#include "platform/render/Gl.h"

#include <algorithm>
#include <cstring>

namespace lp::screenshot {

Image read_back_buffer(int width, int height) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
#ifndef LAMPION_GLES
    glReadBuffer(GL_BACK);
#endif
    return read_bound_framebuffer(width, height);
}

// GL hands rows bottom first; pictures are top first.
Image read_bound_framebuffer(int width, int height) {
    Image img;
    if (width <= 0 || height <= 0) return img;
    img.width = width;
    img.height = height;
    img.rgba.resize(std::size_t(width) * std::size_t(height) * 4);
    // Rows must be tightly packed: with an alignment of 8, a row of 3 pixels (12 bytes) would be
    // padded to 16 and overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
    const std::size_t row = std::size_t(width) * 4;
    std::vector<std::uint8_t> tmp(row);
    // Stops halfway, or every swap would be undone. With height 5, rows 0/4 and 1/3 swap and row 2
    // stays.
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* a = img.rgba.data() + std::size_t(y) * row;
        std::uint8_t* b = img.rgba.data() + std::size_t(height - 1 - y) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    // The window's alpha channel means nothing once shown; keep saved pictures opaque.
    for (std::size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
    return img;
}

bool save_back_buffer(const std::string& path, int width, int height) {
    return read_back_buffer(width, height).write_png(path);
}

} // namespace lp::screenshot
