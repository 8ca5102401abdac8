/*
 * Resolves asset names against one root folder and reads files whole through SDL. The root is kept
 * in a function-local static: it is searched for on first use unless it was set before, and the
 * asset functions go through it. Directory listing uses std::filesystem instead of SDL, with error
 * codes in place of exceptions.
 */
#include "platform/core/Files.h"

#include <SDL_rwops.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace lp::files {
namespace {

std::string& root_storage() {
    static std::string root;
    return root;
}

std::string find_root() {
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("LAMPION_ASSETS"); env && *env) return env;
    std::error_code ec;
    // Made absolute so that a later change of working directory does not move the root. This
    // folder wins over the compiled-in source path.
    if (std::filesystem::is_directory("assets", ec)) return std::filesystem::absolute("assets", ec).string();
#ifdef LAMPION_SOURCE_DIR
    return std::string(LAMPION_SOURCE_DIR) + "/assets";
#else
    return "assets";
#endif
}

} // namespace

const std::string& asset_root() {
    auto& r = root_storage();
    // Empty means not searched yet, so setting an empty root makes the next call search again.
    if (r.empty()) r = find_root();
    return r;
}

void set_asset_root(std::string root) { root_storage() = std::move(root); }

std::string asset_path(std::string_view name) {
    std::string p = asset_root();
    p += '/';
    p += name;
    return p;
}

std::optional<std::vector<std::uint8_t>> read_bytes(const std::string& path) {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) return std::nullopt;
    std::vector<std::uint8_t> data;
    // SDL reports a negative size when it cannot tell the length. That case, and zero, go to the
    // chunk loop below, which reads until nothing more comes.
    Sint64 size = SDL_RWsize(rw);
    if (size > 0) {
        data.resize(static_cast<std::size_t>(size));
        std::size_t got = SDL_RWread(rw, data.data(), 1, data.size());
        // Cut back to what really arrived, so a short read leaves no zero bytes at the end.
        data.resize(got);
    } else {
        std::uint8_t buf[4096];
        std::size_t got = 0;
        while ((got = SDL_RWread(rw, buf, 1, sizeof buf)) > 0) data.insert(data.end(), buf, buf + got);
    }
    SDL_RWclose(rw);
    return data;
}

std::optional<std::string> read_text(const std::string& path) {
    auto bytes = read_bytes(path);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

std::optional<std::string> read_asset_text(std::string_view name) { return read_text(asset_path(name)); }

std::vector<std::string> list_assets(std::string_view folder, std::string_view extension) {
    std::vector<std::string> out;
    std::error_code ec;
    std::filesystem::path base = std::filesystem::path(asset_root());
    std::filesystem::path dir = base / std::string(folder);
    if (!std::filesystem::is_directory(dir, ec)) return out;
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        // The extension includes its dot: ".json" matches, "json" does not.
        if (it->path().extension().string() != extension) continue;
        // Relative to the asset root rather than to the folder, so a result such as
        // "scenes/Game.json" can go straight into asset_path.
        out.push_back(std::filesystem::relative(it->path(), base, ec).generic_string());
    }
    // Directory iteration has no defined order.
    std::sort(out.begin(), out.end());
    return out;
}

std::string user_data_dir() {
    std::string dir;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        dir = std::string(xdg) + "/lampion";
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        dir = std::string(home) + "/.local/share/lampion";
    } else {
        dir = "./lampion-data";
    }
    std::error_code ec;
    // The path is returned even if the folder could not be created.
    std::filesystem::create_directories(dir, ec);
    return dir;
}

} // namespace lp::files
