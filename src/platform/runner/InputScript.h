#pragma once
// An input script: timed steps that steer the game like a player would and check
// what a player would see. See the README for the format.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace lp::runner {

struct ScriptStep {
    enum class Kind { joystick, key_down, key_up, press, hold, down, up, drag, call, set, expect };
    int index = 0;       // position in "steps"
    double at = 0;
    Kind kind = Kind::expect;
    std::string target;  // key name, UI path, call/set/expect subject
    nlohmann::json value;  // joystick [x, y], args, set value, expected value
    double duration = 0;   // hold/drag "for"
    float by_x = 0, by_y = 0;  // drag
    std::string op;        // expect operator
    double tol = 0;
};

struct InputScript {
    std::string scene;
    std::optional<std::uint64_t> seed;
    std::optional<double> end;
    std::vector<ScriptStep> steps;  // sorted by time, file order kept for equal times
};

// Parses a script; on an error returns nullopt with a message naming the line or step.
std::optional<InputScript> parse_script(const std::string& text, std::string& error);

} // namespace lp::runner
