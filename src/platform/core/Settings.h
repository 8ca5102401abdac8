#pragma once
// Settings from assets/settings.json, flattened to dotted names ("web.voucher_url"),
// with command-line overrides (--set KEY=VALUE).
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace lp {

class Settings {
public:
    bool load(const std::string& file, std::string& error);
    // VALUE is read as JSON when it parses (numbers, true/false), else as text.
    void set_override(std::string_view key, std::string_view value);
    void set(std::string_view key, nlohmann::json value);

    bool has(std::string_view key) const;
    std::string get_string(std::string_view key, std::string fallback = {}) const;
    double get_number(std::string_view key, double fallback = 0) const;
    bool get_bool(std::string_view key, bool fallback = false) const;
    const nlohmann::json* find(std::string_view key) const;
    const nlohmann::json& all() const { return values_; }

    // Layer names (index = layer number) and tag names from the settings file.
    int layer_index(std::string_view name) const;
    std::string layer_name(int index) const;

private:
    nlohmann::json values_ = nlohmann::json::object();  // flat: dotted key -> value
    std::vector<std::string> layers_;
};

} // namespace lp
