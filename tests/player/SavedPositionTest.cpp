/*
 * Plays the game headless three times, each run steered and judged by a JSON script, with exit
 * status 0 for a pass. The first run moves the player and saves, the second must start at the
 * saved place, and the third starts with an empty store. The first two share nothing but the store
 * file, so the position has to travel through it.
 */
#include "platform/core/Log.h"
#include "platform/runner/Runner.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

std::string temp_path(const std::string& name) {
    // The process id keeps test processes running side by side out of each other's files.
    return (std::filesystem::temp_directory_path() / ("lampion-player-" + std::to_string(::getpid()) + "-" + name))
        .string();
}

int run(std::vector<std::string> args) {
    // The program name goes in before pointers are taken, because an insert may move the strings.
    args.insert(args.begin(), "lampion");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return lp::runner::main(static_cast<int>(argv.size()), argv.data());
}

// A checkpoint saves the position; the next launch with the same store starts there,
// and a launch with a fresh store starts at the scene's own start point.
TEST(SavedPosition, IsLoadedOnTheNextRunWithTheSameStore) {
    lp::log::set_console(false);
    std::string store = temp_path("progress.db");
    std::filesystem::remove(store);
    std::string save = temp_path("save.json");
    // The temporary stream closes at the end of the statement, so the script is complete on disk
    // before a run reads it.
    std::ofstream(save) << R"({"scene": "Game", "end": 1.0, "steps": [
        {"at": 0.5, "call": "#KolvekDevKontrol3D.v_PindahLokasi", "args": [[-50, 3.6, -2]]},
        {"at": 0.6, "call": "#KolvekDevKontrol3D.v_SaveLoadPosisi", "args": [true]},
        {"at": 0.7, "expect": "log", "op": "contains", "value": "Save Data"}]})";
    std::string load = temp_path("load.json");
    std::ofstream(load) << R"({"scene": "Game", "end": 0.2, "steps": [
        {"at": 0.1, "expect": "position:Player", "op": "near", "value": [-50, null, -2], "tol": 0.2},
        {"at": 0.1, "expect": "store.PosX", "op": "==", "value": -50}]})";
    std::string fresh = temp_path("fresh.json");
    std::ofstream(fresh) << R"({"scene": "Game", "end": 0.2, "steps": [
        {"at": 0.1, "expect": "position:Player", "op": "near", "value": [-59.9, null, -6.6], "tol": 0.2},
        {"at": 0.1, "expect": "store.PosX", "op": "absent"}]})";
    EXPECT_EQ(run({"--headless", "--store", store, "--script", save}), 0);
    EXPECT_EQ(run({"--headless", "--store", store, "--script", load}), 0);
    EXPECT_EQ(run({"--headless", "--store", ":memory:", "--script", fresh}), 0);
    // SQLite may leave the -wal and -shm files beside the database; removing a file that is not
    // there is no error.
    for (const auto& f : {store, store + "-wal", store + "-shm", save, load, fresh}) std::filesystem::remove(f);
}

} // namespace
