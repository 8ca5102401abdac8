#pragma once
// The one file layer every asset goes through. It reads with SDL's RWops so the
// same code loads from an app package on a phone. Asset names are relative to the
// asset root: $LAMPION_ASSETS, else the source tree's assets/ folder, else
// ./assets next to the working directory.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lp::files {

// The folder that holds scenes/, templates/, data/, audio/, art/ and settings.json.
const std::string& asset_root();
void set_asset_root(std::string root);

// Full path of an asset name such as "scenes/Game.json".
std::string asset_path(std::string_view name);

// Whole file as bytes or text; nullopt when it cannot be read.
std::optional<std::vector<std::uint8_t>> read_bytes(const std::string& path);
std::optional<std::string> read_text(const std::string& path);
std::optional<std::string> read_asset_text(std::string_view name);

// Asset names (relative, with extension) below a folder of the asset root, sorted.
std::vector<std::string> list_assets(std::string_view folder, std::string_view extension);

// The user's data folder for Lampion: $XDG_DATA_HOME/lampion or ~/.local/share/lampion
// (created on demand).
std::string user_data_dir();

} // namespace lp::files
