/*
 * Turns a JSON animation file into an AnimDefinition, or refuses it with a list of complaints.
 * load parses the asset and hands it to from_json, which reads clips, then parameters, states and
 * the default state; states refer to clips by index and the default state refers to a state, so
 * that order matters. The readers add problems to the shared LoadErrors and carry on where they
 * can, and refusal is decided by comparing the error count before and after. The find functions
 * look entries up by name.
 */
#include "platform/anim/AnimDefinition.h"

#include "platform/anim/AnimStateBehaviour.h"
#include "platform/core/Files.h"
#include "platform/core/LoadErrors.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace lp {
namespace {

using json = nlohmann::json;

// Reads one definition file, naming the file and the JSON path in every complaint
// and carrying on so that one pass reports everything.
struct Reader {
    // Both members refer to the caller's objects, so a Reader is for use within one load and must
    // not be kept.
    std::string_view file;
    LoadErrors& errors;

    void error(const std::string& path, const std::string& message) const { errors.add(file, path, message); }

    // Paths grow one step at a time from an empty root: field and item together give, say,
    // /clips/0/events/2/time.
    static std::string field(const std::string& path, std::string_view name) {
        return path + "/" + std::string(name);
    }
    static std::string item(const std::string& path, std::size_t i) { return path + "/" + std::to_string(i); }

    // An object with only the allowed fields, of which the required ones are present.
    bool object(const json& j, const std::string& path, std::initializer_list<std::string_view> allowed,
                std::initializer_list<std::string_view> required = {}) const {
        if (!j.is_object()) {
            error(path, std::string("expected an object, found ") + j.type_name());
            return false;
        }
        // Unknown and missing fields are all reported before false is returned. Callers stop on
        // false, which is what lets them use j["name"] afterwards: on a const object nlohmann's
        // operator[] must not be given a missing key.
        bool ok = true;
        for (const auto& [key, value] : j.items()) {
            if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
                error(field(path, key), "unknown field '" + key + "'");
                ok = false;
            }
        }
        for (auto name : required) {
            if (!j.contains(name)) {
                error(path, "missing field '" + std::string(name) + "'");
                ok = false;
            }
        }
        return ok;
    }

    std::optional<float> number(const json& j, const std::string& path) const {
        if (!j.is_number()) {
            error(path, std::string("expected a number, found ") + j.type_name());
            return std::nullopt;
        }
        const float v = j.get<float>();
        // Tested after the narrowing to float, so 1e39, a valid JSON number too large for a float,
        // is refused.
        if (!std::isfinite(v)) {
            error(path, "expected a finite number");
            return std::nullopt;
        }
        return v;
    }
    std::optional<std::string> string(const json& j, const std::string& path) const {
        if (!j.is_string()) {
            error(path, std::string("expected a string, found ") + j.type_name());
            return std::nullopt;
        }
        return j.get<std::string>();
    }
    std::optional<bool> boolean(const json& j, const std::string& path) const {
        // Only a JSON true or false passes; 0 and 1 are numbers and are refused.
        if (!j.is_boolean()) {
            error(path, std::string("expected true or false, found ") + j.type_name());
            return std::nullopt;
        }
        return j.get<bool>();
    }
    // A list, or nothing when the field is absent.
    const json* list(const json& parent, std::string_view name, const std::string& path) const {
        auto it = parent.find(name);
        // Absent is no error, and the null pointer makes callers leave their list empty. A wrong
        // type gives the same null pointer but has been reported first.
        if (it == parent.end()) return nullptr;
        if (!it->is_array()) {
            error(field(path, name), std::string("expected a list, found ") + it->type_name());
            return nullptr;
        }
        return &*it;
    }
};

// Reads keys of four numbers, time first. A bad key is reported and left out while the rest are
// still checked; the shortened list is never used, since the added error makes read_clip refuse
// the clip.
std::vector<AnimDefinition::Key> read_keys(const Reader& r, const json& j, const std::string& path, float length) {
    std::vector<AnimDefinition::Key> keys;
    for (std::size_t i = 0; i < j.size(); ++i) {
        const std::string p = Reader::item(path, i);
        const json& k = j[i];
        if (!k.is_array() || k.size() != 4) {
            r.error(p, "expected a key [time, x, y, z]");
            continue;
        }
        float v[4];
        bool ok = true;
        // All four numbers are read even after one fails, so a key with two bad entries gives two
        // complaints. The 0 put in for a bad one is dropped with the key.
        for (std::size_t c = 0; c < 4; ++c) {
            auto n = r.number(k[c], Reader::item(p, c));
            ok = ok && n.has_value();
            v[c] = n.value_or(0.0f);
        }
        if (!ok) continue;
        // Both ends count as inside: in a clip of length 2, keys at 0 and 2 are kept and one at
        // 2.1 is refused.
        if (v[0] < 0.0f || v[0] > length) {
            r.error(Reader::item(p, 0), "key time outside the clip (0 to its length)");
            continue;
        }
        // Compared with the last key kept. Times 0, 0.5, 0.5 pass, as equal times are allowed; 0,
        // 0.5, 0.3 loses the third.
        if (!keys.empty() && v[0] < keys.back().time) {
            r.error(Reader::item(p, 0), "keys must be in time order");
            continue;
        }
        keys.push_back({v[0], Vec3(v[1], v[2], v[3])});
    }
    return keys;
}

// The JSON type chooses the alternative: 1 gives an int, 1.0 a float, "1" a string. A refused
// argument comes back as monostate, and the error recorded with it is what stops the clip.
AnimDefinition::Arg read_arg(const Reader& r, const json& j, const std::string& path) {
    switch (j.type()) {
    case json::value_t::null: return std::monostate{};
    case json::value_t::boolean: return j.get<bool>();
    case json::value_t::string: return j.get<std::string>();
    case json::value_t::number_integer:
    case json::value_t::number_unsigned: {
        const auto v = j.get<std::int64_t>();
        if (v < INT32_MIN || v > INT32_MAX) {
            r.error(path, "integer argument out of range");
            return std::monostate{};
        }
        return static_cast<int>(v);
    }
    case json::value_t::number_float:
        if (auto f = r.number(j, path)) return *f;
        return std::monostate{};
    default:
        r.error(path, std::string("an event argument is none, an int, a float, a string or a bool, found ") +
                          j.type_name());
        return std::monostate{};
    }
}

// Returns a clip only when nothing in it was complained about. A bad name or length is replaced by
// "" or 0, so that events and tracks are still read in the same pass.
std::optional<AnimDefinition::Clip> read_clip(const Reader& r, const json& j, const std::string& path) {
    if (!r.object(j, path, {"name", "length", "events", "tracks"}, {"name", "length"})) return std::nullopt;
    AnimDefinition::Clip clip;
    // Errors from earlier clips or files may already be in the list, so only growth from here on
    // counts against this clip.
    const std::size_t before = r.errors.size();
    clip.name = r.string(j["name"], Reader::field(path, "name")).value_or("");
    clip.length = r.number(j["length"], Reader::field(path, "length")).value_or(0.0f);
    if (clip.length < 0.0f) r.error(Reader::field(path, "length"), "a clip cannot be shorter than 0 s");
    if (const json* events = r.list(j, "events", path)) {
        const std::string ep = Reader::field(path, "events");
        for (std::size_t i = 0; i < events->size(); ++i) {
            const json& e = (*events)[i];
            const std::string p = Reader::item(ep, i);
            if (!r.object(e, p, {"time", "call", "arg"}, {"time", "call"})) continue;
            AnimDefinition::Event ev;
            auto t = r.number(e["time"], Reader::field(p, "time"));
            auto call = r.string(e["call"], Reader::field(p, "call"));
            // Both fields are read before this test, so an event with a bad time and a bad call
            // reports both.
            if (!t || !call) continue;
            if (*t < 0.0f || *t > clip.length) {
                r.error(Reader::field(p, "time"), "event time outside the clip (0 to its length)");
                continue;
            }
            if (call->empty()) {
                r.error(Reader::field(p, "call"), "an event needs the name of the operation it calls");
                continue;
            }
            ev.time = *t;
            ev.call = *call;
            if (e.contains("arg")) ev.arg = read_arg(r, e["arg"], Reader::field(p, "arg"));
            clip.events.push_back(std::move(ev));
        }
        // Events may be written in any order, unlike keys, and are put in time order here. The
        // stable sort keeps the file's order for equal times: events at 0.4, 0.1, 0.4 come out as
        // the second, the first, the third.
        std::stable_sort(clip.events.begin(), clip.events.end(),
                         [](const auto& a, const auto& b) { return a.time < b.time; });
    }
    if (const json* tracks = r.list(j, "tracks", path)) {
        const std::string tp = Reader::field(path, "tracks");
        for (std::size_t i = 0; i < tracks->size(); ++i) {
            const json& t = (*tracks)[i];
            const std::string p = Reader::item(tp, i);
            // Only path is required; a track without a position, rotation or scale list leaves
            // those keys empty.
            if (!r.object(t, p, {"path", "interp", "position", "rotation", "scale"}, {"path"})) continue;
            AnimDefinition::Track track;
            track.path = r.string(t["path"], Reader::field(p, "path")).value_or("");
            if (t.contains("interp")) {
                auto mode = r.string(t["interp"], Reader::field(p, "interp"));
                // A mode that was not a string is empty here and matches neither branch, so it is
                // not reported twice. With "linear", track.interp keeps its default, as it does
                // when interp is left out.
                if (mode == "smooth") track.interp = AnimDefinition::Interp::smooth;
                else if (mode && *mode != "linear")
                    r.error(Reader::field(p, "interp"), "expected \"linear\" or \"smooth\", found \"" + *mode + "\"");
            }
            if (auto* k = r.list(t, "position", p)) track.position = read_keys(r, *k, Reader::field(p, "position"), clip.length);
            if (auto* k = r.list(t, "rotation", p)) track.rotation = read_keys(r, *k, Reader::field(p, "rotation"), clip.length);
            if (auto* k = r.list(t, "scale", p)) track.scale = read_keys(r, *k, Reader::field(p, "scale"), clip.length);
            clip.tracks.push_back(std::move(track));
        }
    }
    // One bad key or event refuses the whole clip, so a state naming it may also be told that
    // there is no such clip.
    if (r.errors.size() != before) return std::nullopt;
    return clip;
}

// Reads name and type before giving up on either, then stops at the first problem. The default
// must match the declared type: a float takes 1 or 1.5, a bool only true or false.
std::optional<AnimDefinition::Parameter> read_parameter(const Reader& r, const json& j, const std::string& path) {
    if (!r.object(j, path, {"name", "type", "default"}, {"name", "type"})) return std::nullopt;
    AnimDefinition::Parameter p;
    auto name = r.string(j["name"], Reader::field(path, "name"));
    auto type = r.string(j["type"], Reader::field(path, "type"));
    if (!name || !type) return std::nullopt;
    p.name = *name;
    // A default written as null counts as present and is refused by its type; only leaving it out
    // keeps the struct's own default.
    const bool has_default = j.contains("default");
    const std::string dp = Reader::field(path, "default");
    if (*type == "float") {
        p.type = AnimDefinition::Parameter::Type::float_value;
        if (has_default) {
            auto v = r.number(j["default"], dp);
            if (!v) return std::nullopt;
            p.default_float = *v;
        }
    } else if (*type == "bool") {
        p.type = AnimDefinition::Parameter::Type::bool_value;
        if (has_default) {
            auto v = r.boolean(j["default"], dp);
            if (!v) return std::nullopt;
            p.default_bool = *v;
        }
    } else {
        r.error(Reader::field(path, "type"), "expected \"float\" or \"bool\", found \"" + *type + "\"");
        return std::nullopt;
    }
    return p;
}

// paths[i] must belong to items[i]. The paths are passed along because refused entries leave gaps:
// if the first clip is refused, items[0] stands at /clips/1 in the file.
template <class T> bool unique_names(const Reader& r, const std::vector<T>& items, const std::vector<std::string>& paths,
                                     const char* what) {
    bool ok = true;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].name.empty()) {
            r.error(paths[i] + "/name", std::string("a ") + what + " needs a name");
            ok = false;
        }
        // Each item is compared with those before it, so the later one is blamed. A name used
        // three times gives three complaints: one for the second item and two for the third. Empty
        // names, reported above, are not compared.
        for (std::size_t k = 0; k < i; ++k) {
            if (!items[i].name.empty() && items[k].name == items[i].name) {
                r.error(paths[i] + "/name", std::string("a second ") + what + " named '" + items[i].name + "'");
                ok = false;
            }
        }
    }
    return ok;
}

} // namespace

std::shared_ptr<const AnimDefinition> AnimDefinition::load(std::string_view name, LoadErrors& errors) {
    const std::string asset = "data/anim/" + std::string(name) + ".json";
    auto text = files::read_asset_text(asset);
    if (!text) {
        errors.add(asset, "", "no animation definition named '" + std::string(name) + "'");
        return nullptr;
    }
    // The false turns parse exceptions off; broken text gives a discarded value instead, tested
    // next.
    json j = json::parse(*text, nullptr, false);
    if (j.is_discarded()) {
        errors.add(asset, "", "not valid JSON");
        return nullptr;
    }
    auto def = from_json(j, asset, errors);
    if (!def) return nullptr;
    // from_json names the definition after the file and returns it const, so a copy is made to set
    // the short name: for "hero" that is hero instead of data/anim/hero.json.
    auto named = std::make_shared<AnimDefinition>(*def);
    named->name_ = std::string(name);
    return named;
}

std::shared_ptr<const AnimDefinition> AnimDefinition::from_json(const json& j, std::string_view file,
                                                                LoadErrors& errors) {
    const Reader r{file, errors};
    const std::size_t before = errors.size();
    // Only clips is required. note is accepted but not read, which leaves room for free text.
    if (!r.object(j, "", {"note", "parameters", "default_state", "clips", "states"}, {"clips"})) return nullptr;
    auto def = std::make_shared<AnimDefinition>();
    def->name_ = std::string(file);

    std::vector<std::string> clip_paths;
    if (const json* clips = r.list(j, "clips", "")) {
        for (std::size_t i = 0; i < clips->size(); ++i) {
            const std::string p = Reader::item("/clips", i);
            if (auto c = read_clip(r, (*clips)[i], p)) {
                def->clips_.push_back(std::move(*c));
                clip_paths.push_back(p);
            }
        }
    }
    // Only accepted clips are compared, so a refused clip cannot cause a duplicate complaint.
    unique_names(r, def->clips_, clip_paths, "clip");

    std::vector<std::string> param_paths;
    if (const json* params = r.list(j, "parameters", "")) {
        for (std::size_t i = 0; i < params->size(); ++i) {
            const std::string p = Reader::item("/parameters", i);
            if (auto par = read_parameter(r, (*params)[i], p)) {
                def->parameters_.push_back(std::move(*par));
                param_paths.push_back(p);
            }
        }
    }
    unique_names(r, def->parameters_, param_paths, "parameter");

    std::vector<std::string> state_paths;
    if (const json* states = r.list(j, "states", "")) {
        for (std::size_t i = 0; i < states->size(); ++i) {
            const json& s = (*states)[i];
            const std::string p = Reader::item("/states", i);
            if (!r.object(s, p, {"name", "clip", "speed", "loop", "behaviours"}, {"name", "clip"})) continue;
            State state;
            state.name = r.string(s["name"], Reader::field(p, "name")).value_or("");
            if (auto clip = r.string(s["clip"], Reader::field(p, "clip"))) {
                // All clips have been read by now and clips_ does not change afterwards, so the
                // index stays valid. A negative one is reported and so refuses the definition.
                state.clip = def->find_clip(*clip);
                if (state.clip < 0) r.error(Reader::field(p, "clip"), "no clip named '" + *clip + "'");
            }
            if (s.contains("speed")) {
                state.speed = r.number(s["speed"], Reader::field(p, "speed")).value_or(1.0f);
                // Speed 0 is accepted; only a negative one is refused.
                if (state.speed < 0.0f) r.error(Reader::field(p, "speed"), "a state cannot play backwards");
            }
            if (s.contains("loop")) state.loop = r.boolean(s["loop"], Reader::field(p, "loop")).value_or(true);
            if (const json* behaviours = r.list(s, "behaviours", p)) {
                for (std::size_t b = 0; b < behaviours->size(); ++b) {
                    const json& bj = (*behaviours)[b];
                    const std::string bp = Reader::item(Reader::field(p, "behaviours"), b);
                    if (!r.object(bj, bp, {"type", "params"}, {"type"})) continue;
                    auto type = r.string(bj["type"], Reader::field(bp, "type"));
                    if (!type) continue;
                    const AnimStateBehaviour::Factory* factory = AnimStateBehaviour::find_type(*type);
                    if (!factory) {
                        r.error(Reader::field(bp, "type"), "no state behaviour type named '" + *type + "'");
                        continue;
                    }
                    // When params is left out, the factory is given a JSON null.
                    Behaviour behaviour{*type, bj.contains("params") ? bj["params"] : json()};
                    // A trial instance, so bad parameters are found now rather than in play.
                    (*factory)(behaviour.params, errors, file, Reader::field(bp, "params"));
                    // Only the type name and params are stored. The trial instance is dropped, and
                    // any error it added counts towards the refusal below.
                    state.behaviours.push_back(std::move(behaviour));
                }
            }
            // Kept even when broken, so that the default state naming it is not
            // reported a second time; the definition is refused as a whole anyway.
            def->states_.push_back(std::move(state));
            state_paths.push_back(p);
        }
    }
    unique_names(r, def->states_, state_paths, "state");

    // Read last, since the name is looked up among the states just read. A name that is given but
    // unknown is an error; it does not fall back to the first state.
    if (j.contains("default_state")) {
        if (auto name = r.string(j["default_state"], "/default_state")) {
            def->default_state_ = def->find_state(*name);
            if (def->default_state_ < 0) r.error("/default_state", "no state named '" + *name + "'");
        }
    } else if (!def->states_.empty()) {
        def->default_state_ = 0;  // the first state, as written
    }
    // Catches whatever was added since the start of this call, by the factories too; errors
    // already in the list do not refuse this definition.
    if (errors.size() != before) return nullptr;
    return def;
}

// Returns the first exact match, case included, or -1. from_json refuses duplicate names, so a
// definition it returned has one match at most.
int AnimDefinition::find_state(std::string_view name) const {
    for (std::size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// Also called by from_json on a half-built definition, where duplicates may still be present; the
// first one then wins.
int AnimDefinition::find_clip(std::string_view name) const {
    for (std::size_t i = 0; i < clips_.size(); ++i) {
        if (clips_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// The pointer refers into parameters_, so it is valid only as long as this definition is; null
// means there is no such name.
const AnimDefinition::Parameter* AnimDefinition::find_parameter(std::string_view name) const {
    for (const auto& p : parameters_) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

} // namespace lp
