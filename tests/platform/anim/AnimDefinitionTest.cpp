/*
 * Checks how animation definitions are read from JSON: what the defaults are, how event arguments
 * get their types, and how errors name the file and the place. Good input yields a definition
 * whose states, clips and parameters can be looked up. Bad input yields none and adds a line to
 * the LoadErrors collector that the caller passes in. The last test loads the game's own files by
 * name, so it needs the data directory.
 */
#include "AnimTestDefs.h"

#include "platform/anim/AnimStateBehaviour.h"

using lp::AnimDefinition;

TEST(AnimDefinition, ReadsClipsStatesParametersAndEventArguments) {
    auto def = make_def(R"({
        "parameters": [{"name": "Speed", "type": "float", "default": 1.5}, {"name": "Stop", "type": "bool"}],
        "default_state": "Run",
        "clips": [{"name": "run", "length": 0.8, "events": [
                      {"time": 0.4, "call": "B"}, {"time": 0.2, "call": "A", "arg": 3},
                      {"time": 0.5, "call": "C", "arg": 3.0}, {"time": 0.6, "call": "D", "arg": "iya"},
                      {"time": 0.7, "call": "E", "arg": true}],
                   "tracks": [{"path": "Body/Head", "interp": "smooth", "rotation": [[0, 0, 0, 0], [0.8, 10, 0, 0]]}]}],
        "states": [{"name": "Idle", "clip": "run"}, {"name": "Run", "clip": "run", "speed": 2, "loop": false}]
    })");
    ASSERT_TRUE(def);
    // The default state is kept as an index into the states: Run is listed second, so 1. Falling
    // back to the first state would give 0.
    EXPECT_EQ(def->default_state(), 1);
    EXPECT_EQ(def->states()[1].speed, 2.0f);
    EXPECT_FALSE(def->states()[1].loop);
    // Idle does not mention loop, so this checks that looping is the default.
    EXPECT_TRUE(def->states()[0].loop);
    ASSERT_EQ(def->find_parameter("Speed")->default_float, 1.5f);
    EXPECT_EQ(def->find_parameter("Stop")->type, AnimDefinition::Parameter::Type::bool_value);
    const auto& ev = def->clips()[0].events;  // put in time order
    ASSERT_EQ(ev.size(), 5u);
    EXPECT_EQ(ev[0].call, "A");
    // std::get throws when the variant holds another type, so these lines check the type as well
    // as the value. JSON 3 must become an int and 3.0 a float, while a missing argument is
    // monostate.
    EXPECT_EQ(std::get<int>(ev[0].arg), 3);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(ev[1].arg));
    EXPECT_EQ(std::get<float>(ev[2].arg), 3.0f);
    EXPECT_EQ(std::get<std::string>(ev[3].arg), "iya");
    EXPECT_EQ(std::get<bool>(ev[4].arg), true);
    EXPECT_EQ(def->clips()[0].tracks[0].interp, AnimDefinition::Interp::smooth);
}

// Each input has a single fault, so exactly one error is expected and no definition.
TEST(AnimDefinition, BadFilesAreLoadErrorsWithFileAndPath) {
    // The type must be known, or the case that gives Plain parameters would stop earlier, at the
    // unknown type.
    lp::AnimStateBehaviour::register_type<lp::AnimStateBehaviour>("Plain");
    // A minimal valid clip, so that cases about states fail on the state and not on the clip.
    const std::string clip = R"({"name": "c", "length": 1})";
    struct Case {
        std::string json;
        // Just the start of the error line; the message may go on after it.
        std::string expected;
    };
    // Errors read "file: path: message", with the path counting from 0. For example
    // /clips/0/tracks/0/position/1/0 is the time of the second key: 0.2 after a first key at 0.5
    // breaks the order. The event case fails because 1.5 lies beyond a clip of length 1.
    const Case cases[] = {
        {R"({"clips": [)" + clip + R"(], "states": [{"name": "A", "clip": "nope"}]})",
         "test.json: /states/0/clip: no clip named 'nope'"},
        {R"({"clips": [)" + clip + R"(], "states": [{"name": "A", "clip": "c"}], "default_state": "B"})",
         "test.json: /default_state: no state named 'B'"},
        {R"({"clips": [{"name": "c", "length": "two"}]})", "test.json: /clips/0/length: expected a number, found string"},
        {R"({"clips": [{"name": "c", "length": 1, "loops": true}]})", "test.json: /clips/0/loops: unknown field 'loops'"},
        {R"({"clips": [], "extra": 1})", "test.json: /extra: unknown field 'extra'"},
        {R"({"states": []})", "test.json: /: missing field 'clips'"},
        {R"({"clips": [{"name": "c", "length": 1, "events": [{"time": 1.5, "call": "X"}]}]})",
         "test.json: /clips/0/events/0/time: event time outside the clip"},
        {R"({"clips": [{"name": "c", "length": 1, "events": [{"time": 0.5, "call": "X", "arg": [1]}]}]})",
         "test.json: /clips/0/events/0/arg: an event argument is none"},
        {R"({"clips": [{"name": "c", "length": 1, "tracks": [{"path": "Head", "position": [[0.5, 0, 0, 0], [0.2, 0, 1, 0]]}]}]})",
         "test.json: /clips/0/tracks/0/position/1/0: keys must be in time order"},
        {R"({"clips": [{"name": "c", "length": 1, "tracks": [{"path": "Head", "scale": [[0, 1, 1]]}]}]})",
         "test.json: /clips/0/tracks/0/scale/0: expected a key [time, x, y, z]"},
        {R"({"clips": [)" + clip + R"(], "states": [{"name": "A", "clip": "c", "behaviours": [{"type": "Nope"}]}]})",
         "test.json: /states/0/behaviours/0/type: no state behaviour type named 'Nope'"},
        {R"({"clips": [)" + clip + R"(], "states": [{"name": "A", "clip": "c", "behaviours": [{"type": "Plain", "params": {"x": 1}}]}]})",
         "test.json: /states/0/behaviours/0/params: this state behaviour takes no parameters"},
        {R"({"clips": [)" + clip + R"(], "states": [{"name": "A", "clip": "c"}, {"name": "A", "clip": "c"}]})",
         "test.json: /states/1/name: a second state named 'A'"},
        {R"({"clips": [)" + clip + R"(], "states": [{"name": "A", "clip": "c", "speed": -1}]})",
         "test.json: /states/0/speed: a state cannot play backwards"},
        {R"({"clips": [], "parameters": [{"name": "P", "type": "int"}]})",
         "test.json: /parameters/0/type: expected \"float\" or \"bool\""},
        {R"({"clips": [], "parameters": [{"name": "P", "type": "bool", "default": 1}]})",
         "test.json: /parameters/0/default: expected true or false, found number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        lp::LoadErrors errors;
        // The text itself is valid JSON; parse would throw otherwise. What is tested is the
        // reading of its content.
        auto def = AnimDefinition::from_json(nlohmann::json::parse(c.json), "test.json", errors);
        EXPECT_FALSE(def);
        // Stops the case here if there is no error, because the next check reads the first line.
        // The message guards against an empty list for the same reason.
        ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors.lines()[0]);
        // rfind with position 0 can match at the very start alone, which makes it a prefix test.
        EXPECT_EQ(errors.lines()[0].rfind(c.expected, 0), 0u) << errors.lines()[0];
    }
}

TEST(AnimDefinition, LoadsTheGamesDefinitionsAndNamesMissingFiles) {
    lp::LoadErrors errors;
    auto humanoid = AnimDefinition::load("Humanoid", errors);
    auto panel = AnimDefinition::load("Panel", errors);
    // Reports the load errors before the ASSERT ends the test, so a broken data file shows its
    // cause.
    for (const auto& line : errors.lines()) ADD_FAILURE() << line;
    ASSERT_TRUE(humanoid && panel);
    // find_state gives an index, and 0 is a valid one, so a missing state has to be told by a
    // negative number.
    for (const char* s : {"Idle", "Jalan", "Lari", "Loncat"}) EXPECT_GE(humanoid->find_state(s), 0) << s;
    EXPECT_EQ(humanoid->name(), "Humanoid");
    EXPECT_GE(panel->find_state("end"), 0);

    EXPECT_FALSE(AnimDefinition::load("NoSuchMachine", errors));
    // The collector is the one used above and new errors are added at the end, so the last line
    // belongs to this load.
    EXPECT_NE(errors.lines().back().find("data/anim/NoSuchMachine.json"), std::string::npos);
}
