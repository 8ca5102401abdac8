/*
 * Keeps settings as one flat JSON object whose keys are dotted paths, plus a separate list of
 * layer names. load flattens the file and lays the values already present over it, so overrides
 * must be set before loading to win over the file. The getters go through find and return the
 * caller's fallback when a key is absent.
 */
#include "platform/core/Settings.h"

#include "platform/core/Files.h"

namespace lp {
namespace {

// {"window": {"width": 800}} becomes "window.width": 800. Arrays are stored whole, and an empty
// object leaves no key.
void flatten(const nlohmann::json& j, const std::string& prefix, nlohmann::json& out) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        std::string key = prefix.empty() ? it.key() : prefix + "." + it.key();
        if (it->is_object()) flatten(*it, key, out);
        else out[key] = *it;
    }
}

} // namespace

// On failure `error` is filled in and the values and layers stay as they were, since nothing is
// changed until the text has parsed as an object.
bool Settings::load(const std::string& file, std::string& error) {
    auto text = files::read_text(file);
    if (!text) {
        error = file + ": cannot read the settings file";
        return false;
    }
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(*text);
    } catch (const nlohmann::json::parse_error& e) {
        error = file + ": not valid JSON: " + e.what();
        return false;
    }
    if (!j.is_object()) {
        error = file + ": expected an object";
        return false;
    }
    if (j.contains("layers") && j["layers"].is_array()) {
        layers_.clear();
        // An entry that is not a string still takes a place, as an empty name, so later layers
        // keep their numbers.
        for (const auto& l : j["layers"]) layers_.push_back(l.is_string() ? l.get<std::string>() : "");
    }
    nlohmann::json flat = nlohmann::json::object();
    flatten(j, "", flat);
    // Overrides given before the load win.
    for (auto it = values_.begin(); it != values_.end(); ++it) flat[it.key()] = it.value();
    values_ = std::move(flat);
    return true;
}

// The text is tried as JSON first: 25 becomes a number and true a boolean, while a bare word such
// as Game fails to parse and is kept as a string.
void Settings::set_override(std::string_view key, std::string_view value) {
    nlohmann::json v;
    try {
        v = nlohmann::json::parse(value);
    } catch (const nlohmann::json::parse_error&) {
        v = std::string(value);
    }
    set(key, std::move(v));
}

void Settings::set(std::string_view key, nlohmann::json value) { values_[std::string(key)] = std::move(value); }

// The pointer leads into the stored values, so use it before they are changed.
const nlohmann::json* Settings::find(std::string_view key) const {
    auto it = values_.find(std::string(key));
    return it == values_.end() ? nullptr : &*it;
}

bool Settings::has(std::string_view key) const { return find(key) != nullptr; }

std::string Settings::get_string(std::string_view key, std::string fallback) const {
    const auto* v = find(key);
    if (!v) return fallback;
    if (v->is_string()) return v->get<std::string>();
    // Other types come back as JSON text, so the number 25 gives "25".
    return v->dump();
}

// A number stored as a string is not converted; the fallback is returned.
double Settings::get_number(std::string_view key, double fallback) const {
    const auto* v = find(key);
    return v && v->is_number() ? v->get<double>() : fallback;
}

bool Settings::get_bool(std::string_view key, bool fallback) const {
    const auto* v = find(key);
    if (!v) return fallback;
    if (v->is_boolean()) return v->get<bool>();
    // Only the exact text "true" counts; another string gives false, not the fallback.
    if (v->is_string()) return v->get<std::string>() == "true";
    return fallback;
}

// Returns the first match, or -1 if no layer has the name.
int Settings::layer_index(std::string_view name) const {
    for (std::size_t i = 0; i < layers_.size(); ++i)
        if (layers_[i] == name) return static_cast<int>(i);
    return -1;
}

// An index outside the list gives an empty string; the sign is checked before the cast to an
// unsigned type.
std::string Settings::layer_name(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < layers_.size() ? layers_[index] : std::string();
}

} // namespace lp
