#pragma once
// RGBA pixels on the CPU, top row first: what a screenshot reads back and writes out.
#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace lp {

struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;

    bool empty() const { return width <= 0 || height <= 0; }
    // The pixel at (x, y) from the top-left; zero outside the picture.
    glm::u8vec4 at(int x, int y) const;
    // Writes a PNG; false (and a log line) when the file cannot be written.
    bool write_png(const std::string& path) const;
};

} // namespace lp
