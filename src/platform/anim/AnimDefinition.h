#pragma once
// An animation state machine as data (assets/data/anim/NAME.json): clips with
// events and keyframes for child parts, states that play a clip at a speed, the
// float and bool parameters the game sets, and the state behaviours placed on
// states. One definition is shared by every player that uses it; it never changes
// after loading. A top-level "note" (any text) is for whoever edits the file.
#include "platform/core/Asset.h"
#include "platform/core/Math.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace lp {

class LoadErrors;

class AnimDefinition {
public:
    // The one constant argument an event hands to the operation it calls. In the file
    // it is written as it is: 3 is an int, 3.0 a float, "iya" a string, true a bool;
    // absent or null is none.
    using Arg = std::variant<std::monostate, int, float, std::string, bool>;

    struct Event {
        float time = 0;          // seconds into the clip, 0..length
        std::string call;        // operation on the animated entity's behaviours
        Arg arg;
    };

    enum class Interp { linear, smooth };

    struct Key {
        float time = 0;
        Vec3 value{0.0f};
    };

    // Keys for one child part, found by its path relative to the animated entity
    // ("Body/Head"). Rotation keys are Euler degrees, which lets a clip swing a limb
    // past 180 degrees in one segment.
    struct Track {
        std::string path;
        Interp interp = Interp::linear;
        std::vector<Key> position;
        std::vector<Key> rotation;
        std::vector<Key> scale;
    };

    struct Clip {
        std::string name;
        float length = 0;        // seconds
        std::vector<Event> events;  // in time order
        std::vector<Track> tracks;
    };

    struct Behaviour {
        std::string type;        // a registered state behaviour type
        nlohmann::json params;   // handed to its factory
    };

    struct State {
        std::string name;
        int clip = -1;           // index into clips()
        float speed = 1;
        bool loop = true;
        std::vector<Behaviour> behaviours;
    };

    struct Parameter {
        enum class Type { float_value, bool_value };
        std::string name;
        Type type = Type::float_value;
        float default_float = 0;
        bool default_bool = false;
    };

    // Reads data/anim/NAME.json from the asset root. Every problem goes to `errors`
    // with the file and the JSON path; nullptr when there were any.
    static std::shared_ptr<const AnimDefinition> load(std::string_view name, LoadErrors& errors);
    static std::shared_ptr<const AnimDefinition> from_json(const nlohmann::json& j, std::string_view file,
                                                           LoadErrors& errors);

    const std::string& name() const { return name_; }
    const std::vector<State>& states() const { return states_; }
    const std::vector<Clip>& clips() const { return clips_; }
    const std::vector<Parameter>& parameters() const { return parameters_; }
    // -1 when the definition has no states (a plain bag of clips for a LegacyClipPlayer).
    int default_state() const { return default_state_; }

    int find_state(std::string_view name) const;
    int find_clip(std::string_view name) const;
    const Parameter* find_parameter(std::string_view name) const;

private:
    std::string name_;
    std::vector<State> states_;
    std::vector<Clip> clips_;
    std::vector<Parameter> parameters_;
    int default_state_ = -1;
};

// Scene files name a definition by its file name ("definition": "Humanoid"); it is
// read once and shared by every entity that names it.
template <> struct AssetTraits<AnimDefinition> {
    static const char* kind() { return "animation"; }
    static std::shared_ptr<const AnimDefinition> load(const std::string& name, LoadErrors& errors) {
        return AnimDefinition::load(name, errors);
    }
};

} // namespace lp
