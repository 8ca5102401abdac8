#pragma once
// The on-disk cache of built navigation meshes, keyed by a hash of the geometry and
// the build settings: a second load of the same level skips the build.
// Files: <user data>/navcache/<16 hex digits>.bin
#include "platform/nav/NavBuildSettings.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lp {

class NavCache {
public:
    static std::uint64_t hash(const std::vector<glm::vec3>& verts, const std::vector<std::uint32_t>& tris,
                              const NavBuildSettings& settings);
    static std::string path_for(std::uint64_t hash);
    // The mesh data stored for this hash, or nothing (absent, unreadable, damaged).
    static std::optional<std::vector<unsigned char>> load(std::uint64_t hash);
    // Best effort: a cache that cannot be written only costs time on the next load.
    static bool store(std::uint64_t hash, const unsigned char* data, int size);
};

} // namespace lp
