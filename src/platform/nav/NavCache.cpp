/*
 * Stores built navigation meshes on disk under a hash of everything they were built from. The same
 * hash names the file, so changed geometry or settings lead to another file instead of a stale
 * mesh. load returns bytes only when header and checksum agree and otherwise nullopt, which leaves
 * the caller to build; store then saves the result under that hash.
 */
#include "platform/nav/NavCache.h"

#include "platform/core/Files.h"
#include "platform/core/Log.h"

#include <fmt/format.h>

#include <cstring>
#include <unistd.h>
#include <filesystem>
#include <fstream>

namespace lp {

namespace {

// Bump when the build steps change so old caches are not reused.
constexpr std::uint32_t format_version = 1;
constexpr char magic[4] = {'L', 'N', 'A', 'V'};

// Written and read as raw memory: 4 + 4 + 8 + 4 + 4 = 24 bytes without padding, in the machine's
// byte order. A changed layout needs a new format_version.
struct Header {
    char magic[4];
    std::uint32_t version;
    std::uint64_t hash;
    std::uint32_t size;
    std::uint32_t checksum;
};

// Each byte is mixed into the running value, so order matters, and several add calls equal one
// call over the joined bytes.
struct Fnv {
    std::uint64_t h = 1469598103934665603ull;
    void add(const void* p, std::size_t n) {
        auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
};

std::uint32_t checksum(const unsigned char* data, std::size_t n) {
    Fnv f;
    f.add(data, n);
    // Folds the upper half into the lower, so all 64 bits affect the 32 that are kept.
    return std::uint32_t(f.h ^ (f.h >> 32));
}

} // namespace

std::uint64_t NavCache::hash(const std::vector<glm::vec3>& verts, const std::vector<std::uint32_t>& tris,
                             const NavBuildSettings& s) {
    Fnv f;
    f.add(&format_version, sizeof format_version);
    // A new build setting has to be listed here too, or changing it would still find the old mesh.
    const float fields[] = {s.agent_radius, s.agent_height, s.agent_climb, s.agent_max_slope, s.cell_size, s.cell_height};
    f.add(fields, sizeof fields);
    // The counts mark where vertices end and indices begin; one vertex fills 12 bytes, just like
    // three indices.
    const std::uint64_t counts[] = {verts.size(), tris.size()};
    f.add(counts, sizeof counts);
    f.add(verts.data(), verts.size() * sizeof(glm::vec3));
    f.add(tris.data(), tris.size() * sizeof(std::uint32_t));
    return f.h;
}

std::string NavCache::path_for(std::uint64_t hash) {
    // Padded to 16 hex digits: hash 255 becomes 00000000000000ff.bin.
    return fmt::format("{}/navcache/{:016x}.bin", files::user_data_dir(), hash);
}

std::optional<std::vector<unsigned char>> NavCache::load(std::uint64_t hash) {
    const std::string path = path_for(hash);
    std::ifstream in(path, std::ios::binary);
    // A missing file is the normal first run, so it is not logged.
    if (!in) return std::nullopt;
    Header h{};
    in.read(reinterpret_cast<char*>(&h), sizeof h);
    // The size is checked before the vector is allocated, so a damaged header cannot ask for more
    // than 1 GiB.
    if (!in || std::memcmp(h.magic, magic, 4) != 0 || h.version != format_version || h.hash != hash ||
        h.size == 0 || h.size > (1u << 30)) {
        log::warn("navigation: cache file {} is not usable; building again", path);
        return std::nullopt;
    }
    std::vector<unsigned char> data(h.size);
    in.read(reinterpret_cast<char*>(data.data()), std::streamsize(h.size));
    // A file cut short fails the read and is caught here as well.
    if (!in || checksum(data.data(), data.size()) != h.checksum) {
        log::warn("navigation: cache file {} is damaged; building again", path);
        return std::nullopt;
    }
    return data;
}

bool NavCache::store(std::uint64_t hash, const unsigned char* data, int size) {
    const std::string path = path_for(hash);
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    // Written beside the final name and renamed, so a crash never leaves half a file.
    // The temporary name is this process's own: test programs running at once may
    // build the same mesh.
    const std::string temp = path + ".part" + std::to_string(::getpid());
    {
        // The enclosing block closes the stream, flushing it, before the rename.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        Header h{};
        std::memcpy(h.magic, magic, 4);
        h.version = format_version;
        h.hash = hash;
        h.size = std::uint32_t(size);
        h.checksum = checksum(data, std::size_t(size));
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(reinterpret_cast<const char*>(data), size);
        // Also catches a file that could not be opened, for instance because the directory could
        // not be created above.
        if (!out) {
            log::warn("navigation: could not write cache file {}", temp);
            return false;
        }
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        log::warn("navigation: could not store cache file {}: {}", path, ec.message());
        // Overwrites ec, so the rename's message has to be logged first.
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

} // namespace lp
