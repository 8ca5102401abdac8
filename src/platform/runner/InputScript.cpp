/*
 * Turns script text into a checked, time-ordered list of steps. The text is parsed as JSON, then
 * the top-level keys are checked, then each step is matched to one kind, its keys and values are
 * checked, and its fields are filled. The first problem ends the parse with nullopt and a message,
 * so a caller gets no partial script. Sorting comes last, when each step already carries its
 * position in the file for later messages.
 */
#include "platform/runner/InputScript.h"

#include <algorithm>

namespace lp::runner {
namespace {

using json = nlohmann::json;

int line_of(const std::string& text, std::size_t byte) {
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + std::min(byte, text.size()), '\n'));
}

// Stops at the first key that is not allowed and hands it back in bad. The JSON object iterates
// its keys in sorted order, so with several wrong keys the reported one is the alphabetically
// first, not the first in the file.
bool check_keys(const json& step, std::initializer_list<const char*> allowed, std::string& bad) {
    for (auto it = step.begin(); it != step.end(); ++it) {
        bool ok = false;
        for (const char* a : allowed) ok = ok || it.key() == a;
        if (!ok) {
            bad = it.key();
            return false;
        }
    }
    return true;
}

// These names must match the ones compare() in ScriptPlayer.cpp tests for. One added here alone
// would pass parsing and then be reported there as not comparable when a value is found.
const std::vector<std::string> kOps = {"==", "!=", "<", "<=", ">", ">=", "near", "contains", "present", "absent"};

} // namespace

std::optional<InputScript> parse_script(const std::string& text, std::string& error) {
    json j;
    try {
        j = json::parse(text);
    } catch (const json::parse_error& e) {
        error = "line " + std::to_string(line_of(text, e.byte)) + ": not valid JSON: " + e.what();
        return std::nullopt;
    }
    if (!j.is_object()) {
        error = "line 1: a script is an object {\"scene\", \"seed\", \"end\", \"steps\"}";
        return std::nullopt;
    }
    InputScript s;
    // Unknown keys are errors, so a misspelt "sede" is reported instead of silently ignored. The
    // "//" key takes a value of whatever type and serves as a comment. A seed of 42 is accepted,
    // while -1 and 4.0 are not unsigned integers and are refused.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        if (k == "scene" && it->is_string()) s.scene = it->get<std::string>();
        else if (k == "seed" && it->is_number_unsigned()) s.seed = it->get<std::uint64_t>();
        else if (k == "end" && it->is_number()) s.end = it->get<double>();
        else if (k == "steps" && it->is_array()) continue;
        else if (k == "//") continue;
        else {
            error = "unknown or badly typed script key '" + k + "'";
            return std::nullopt;
        }
    }
    // A "steps" of the wrong type was already refused in the loop above, so what reaches this
    // message is a script with no "steps" at all.
    if (!j.contains("steps") || !j["steps"].is_array()) {
        error = "a script needs \"steps\": [...]";
        return std::nullopt;
    }
    const json& steps = j["steps"];
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const json& st = steps[i];
        auto fail = [&](const std::string& m) {
            error = "step " + std::to_string(i) + ": " + m;
            return std::nullopt;
        };
        // The order of the tests matters: contains must come before the lookup, because reading a
        // missing key from a const JSON object is not allowed.
        if (!st.is_object() || !st.contains("at") || !st["at"].is_number())
            return fail("every step is an object with a number \"at\"");
        ScriptStep step;
        step.index = static_cast<int>(i);
        step.at = st["at"].get<double>();
        std::string bad;
        // A key that is present but not a string counts as absent here. A step such as {"at": 1,
        // "press": 5} therefore matches no kind and ends at the message listing the step kinds.
        auto str = [&](const char* k) -> std::optional<std::string> {
            if (!st.contains(k) || !st[k].is_string()) return std::nullopt;
            return st[k].get<std::string>();
        };
        // The first kind that matches decides the step, and check_keys then refuses the keys of
        // another kind. With both "press" and "hold" in one step, "press" is matched first and
        // "hold" is reported as unknown.
        if (st.contains("joystick")) {
            if (!check_keys(st, {"at", "joystick"}, bad)) return fail("unknown key '" + bad + "'");
            const json& v = st["joystick"];
            if (!(v.is_null() || (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number())))
                return fail("\"joystick\" takes [x, y] or null");
            step.kind = ScriptStep::Kind::joystick;
            step.value = v;
        } else if (auto k = str("key_down")) {
            if (!check_keys(st, {"at", "key_down"}, bad)) return fail("unknown key '" + bad + "'");
            step.kind = ScriptStep::Kind::key_down;
            step.target = *k;
        } else if (auto k2 = str("key_up")) {
            if (!check_keys(st, {"at", "key_up"}, bad)) return fail("unknown key '" + bad + "'");
            step.kind = ScriptStep::Kind::key_up;
            step.target = *k2;
        } else if (auto p = str("press")) {
            if (!check_keys(st, {"at", "press"}, bad)) return fail("unknown key '" + bad + "'");
            step.kind = ScriptStep::Kind::press;
            step.target = *p;
        } else if (auto h = str("hold")) {
            if (!check_keys(st, {"at", "hold", "for"}, bad)) return fail("unknown key '" + bad + "'");
            if (!st.contains("for") || !st["for"].is_number()) return fail("\"hold\" needs \"for\": seconds");
            step.kind = ScriptStep::Kind::hold;
            step.target = *h;
            step.duration = st["for"].get<double>();
        } else if (auto d = str("down")) {
            if (!check_keys(st, {"at", "down"}, bad)) return fail("unknown key '" + bad + "'");
            step.kind = ScriptStep::Kind::down;
            step.target = *d;
        } else if (auto u = str("up")) {
            if (!check_keys(st, {"at", "up"}, bad)) return fail("unknown key '" + bad + "'");
            step.kind = ScriptStep::Kind::up;
            step.target = *u;
        } else if (auto dr = str("drag")) {
            if (!check_keys(st, {"at", "drag", "by", "for"}, bad)) return fail("unknown key '" + bad + "'");
            // A missing "by" becomes a null value, which fails the array test below and so gets
            // the same message as a malformed one.
            const json& by = st.value("by", json());
            if (!(by.is_array() && by.size() == 2 && by[0].is_number() && by[1].is_number()))
                return fail("\"drag\" needs \"by\": [dx, dy]");
            step.kind = ScriptStep::Kind::drag;
            step.target = *dr;
            step.by_x = by[0].get<float>();
            step.by_y = by[1].get<float>();
            step.duration = st.value("for", 0.0);
        } else if (auto c = str("call")) {
            if (!check_keys(st, {"at", "call", "args"}, bad)) return fail("unknown key '" + bad + "'");
            // This dot is relied on when the step runs: ScriptPlayer splits the text at its last
            // dot without checking that there is one.
            if (c->find('.') == std::string::npos) return fail("\"call\" takes TARGET.operation");
            step.kind = ScriptStep::Kind::call;
            step.target = *c;
            step.value = st.value("args", json::array());
        } else if (auto se = str("set")) {
            if (!check_keys(st, {"at", "set", "value"}, bad)) return fail("unknown key '" + bad + "'");
            if (!st.contains("value")) return fail("\"set\" needs \"value\"");
            step.kind = ScriptStep::Kind::set;
            step.target = *se;
            step.value = st["value"];
        } else if (auto e = str("expect")) {
            if (!check_keys(st, {"at", "expect", "op", "value", "tol"}, bad)) return fail("unknown key '" + bad + "'");
            step.kind = ScriptStep::Kind::expect;
            step.target = *e;
            step.op = st.value("op", std::string("=="));
            if (std::find(kOps.begin(), kOps.end(), step.op) == kOps.end()) return fail("unknown operator '" + step.op + "'");
            // "present" and "absent" ask whether something was found, so they can do without a
            // value here; the other operators need something to compare with.
            if (step.op != "present" && step.op != "absent" && !st.contains("value"))
                return fail("\"expect\" needs \"value\"");
            step.value = st.value("value", json());
            // Without "tol", "near" allows no difference at all.
            step.tol = st.value("tol", 0.0);
            static const std::vector<std::string> subjects = {"store.", "text:", "field:", "position:", "active:",
                                                              "tag:", "count:", "log"};
            bool known = false;
            for (const auto& sbj : subjects) known = known || step.target.rfind(sbj, 0) == 0;
            if (!known) return fail("unknown expect subject '" + step.target + "'");
        } else {
            return fail("a step needs one of joystick, key_down, key_up, press, hold, down, up, drag, call, set, expect");
        }
        s.steps.push_back(std::move(step));
    }
    // The sort must be stable, so that steps with equal times run in file order, for example a
    // "set" followed by its "expect". Steps at 2, 1 and 1 seconds with indices 0, 1 and 2 end up
    // in the order 1, 2, 0, and messages still name the file positions.
    std::stable_sort(s.steps.begin(), s.steps.end(), [](const auto& a, const auto& b) { return a.at < b.at; });
    return s;
}

} // namespace lp::runner
