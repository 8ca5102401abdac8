/*
 * Calls the runner's main inside the test process with made-up command lines, then checks the exit
 * status and the JSON dump. Scripts and dumps go through files in the temporary directory. The
 * runs that play the scene use an in-memory store, so no saved money from an earlier run can
 * change the expected "Rp. 0".
 */
#include "platform/core/Log.h"
#include "platform/runner/Runner.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

// Writes over an older file of the same name, so the table below can reuse one name for its
// scripts.
std::string temp_file(const std::string& name, const std::string& text) {
    auto p = std::filesystem::temp_directory_path() / ("lampion-runner-" + std::to_string(::getpid()) + "-" + name);
    std::ofstream(p) << text;
    return p.string();
}

int run(std::vector<std::string> args) {
    args.insert(args.begin(), "lampion");
    // Holds pointers into args, so args must not change after this loop.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return lp::runner::main(static_cast<int>(argv.size()), argv.data());
}

TEST(Runner, ExitStatusTellsPassingFailingAndBrokenScripts) {
    lp::log::set_console(false);
    struct Case {
        const char* name;
        const char* steps;
        int status;
    };
    // Status 1 means that an expectation was not met, and 2 that the script or the arguments
    // cannot be used. A misspelt key such as "colour" therefore counts as a broken script and not
    // as a failing game.
    const Case cases[] = {
        {"pass", R"([{"at": 0, "expect": "text:Canvas/HUD/Money", "op": "==", "value": "Rp. 0"}])", 0},
        {"fail", R"([{"at": 0.1, "expect": "text:Canvas/HUD/Money", "op": "==", "value": "Rp. 9"}])", 1},
        {"unknown path", R"([{"at": 0, "call": "Nowhere#Label.set_text", "args": ["x"]}])", 2},
        {"unknown op", R"([{"at": 0, "call": "Canvas/HUD/Money#Label.fly", "args": []}])", 2},
        {"unknown key", R"([{"at": 0, "expect": "log", "value": "x", "colour": 1}])", 2},
    };
    for (const auto& c : cases) {
        // Only the steps differ between cases; scene and end time come from this common frame.
        std::string script = temp_file("s.json", std::string(R"({"scene": "Game", "end": 0.5, "steps": )") + c.steps + "}");
        EXPECT_EQ(run({"--headless", "--store", ":memory:", "--script", script}), c.status) << c.name;
    }
    std::string broken = temp_file("broken.json", "{\n \"scene\": \"Game\",\n \"steps\": [ {\"at\": 0,, } ]\n}");
    EXPECT_EQ(run({"--headless", "--script", broken}), 2);
    EXPECT_EQ(run({"--headless", "--frames", "-3"}), 2);
    EXPECT_EQ(run({"--set", "novalue"}), 2);
}

TEST(Runner, DumpHasTheAgreedShape) {
    lp::log::set_console(false);
    // Created empty just to have a path; the run fills it.
    std::string dump = temp_file("dump.json", "");
    ASSERT_EQ(run({"--headless", "--scene", "Game", "--frames", "30", "--store", ":memory:", "--dump", dump,
                   "--inspect", "Canvas/HUD/Money#Label"}),
              0);
    std::ifstream in(dump);
    auto j = nlohmann::json::parse(in);
    for (const char* key : {"scene", "store", "labels", "entities", "behaviours", "player_position", "joysticks", "log", "inspect"})
        EXPECT_TRUE(j.contains(key)) << key;
    EXPECT_EQ(j["scene"], "Game");
    EXPECT_EQ(j["labels"]["/Canvas/HUD/Money"], "Rp. 0");
    // The inspect key is the text given on the command line, without the leading slash that the
    // label paths carry.
    EXPECT_EQ(j["inspect"]["Canvas/HUD/Money#Label"]["text"], "Rp. 0");
    EXPECT_EQ(j["time"]["frames"], 30);
}

} // namespace
