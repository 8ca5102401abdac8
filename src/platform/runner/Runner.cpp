/*
 * Runs the program from command line to exit status. Options are parsed and checked first, then
 * the script is read, because it can supply the scene and seed. Next come the random seed, the
 * front end, the store, the engine with its setting overrides, and the scene. The loop advances
 * the engine one frame at a time until a frame limit, the script or the window ends it, and the
 * screenshot, dump and statistics are taken from the state left behind. Status 2 stands for a bad
 * command line or a broken script, 1 for other failures.
 */
#include "platform/runner/Runner.h"

#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/SceneFile.h"
#include "platform/runner/Dump.h"
#include "platform/runner/FrontEnd.h"
#include "platform/runner/ScriptPlayer.h"
#include "platform/store/Progress.h"
#include "platform/util/Random.h"

#include <CLI/CLI.hpp>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>

namespace lp::runner {
namespace {

struct Options {
    std::string scene;
    bool headless = false;
    // A negative value means no limit. The command line accepts 0, which loads the scene and runs
    // no frame, so a dump then shows the freshly loaded state.
    long frames = -1;
    double dt = 1.0 / 60;
    std::optional<std::uint64_t> seed;
    std::string store;
    std::string script;
    std::string dump;
    std::vector<std::string> inspect;
    std::vector<std::string> sets;
    bool stats = false;
    std::string screenshot;
    bool validate = false;
};

// Prints the collected errors to standard output and returns the exit status, 1 if there was an
// error and 0 otherwise. It runs before a store or window is opened.
int validate() {
    LoadErrors errors;
    Engine engine;  // settings and registered types, no scene
    scene_file::validate_all(errors);
    for (const auto& l : errors.lines()) std::cout << l << "\n";
    if (!errors.empty()) {
        std::cout << errors.size() << " error(s)\n";
        return 1;
    }
    std::cout << "all scene and data files are valid\n";
    return 0;
}

// Picks the nearest ranked sample without interpolating. With 10 samples, p 0.5 gives 0.5 * 9 +
// 0.5 = 5, the sixth smallest, and p 0.95 gives 9.05, cut to index 9, the largest. The vector is
// taken by value because it gets sorted. The empty case must return first, since size() - 1 would
// wrap around.
double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    std::size_t i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    CLI::App app{"Lampion: a night at the fairground"};
    app.add_option("--scene", o.scene, "start scene (default: the menu)");
    app.add_flag("--headless", o.headless, "no window or audio device");
    app.add_option("--frames", o.frames, "stop after N frames")->check(CLI::NonNegativeNumber);
    app.add_option("--dt", o.dt, "frame time in seconds when headless")->check(CLI::PositiveNumber);
    app.add_option("--seed", o.seed, "seed for all game randomness");
    app.add_option("--store", o.store, "the progress database (:memory: for none)");
    app.add_option("--script", o.script, "play a JSON input script");
    app.add_option("--dump", o.dump, "write a JSON dump when the run ends");
    app.add_option("--inspect", o.inspect, "PATH#Type whose fields go into the dump");
    app.add_option("--set", o.sets, "override a setting: KEY=VALUE");
    app.add_flag("--stats", o.stats, "print frame-time percentiles, entity count and peak memory");
    app.add_option("--screenshot", o.screenshot, "write a PNG of the last frame (window)");
    app.add_flag("--validate", o.validate, "check every scene and data file");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Asking for help also arrives here as an exception. exit() prints the text and returns 0
        // for it, while the library's various error codes are folded into 2.
        int code = app.exit(e);
        return code == 0 ? 0 : 2;
    }
    // The key must not be empty but the value may be, so "KEY=" passes and "=VALUE" does not. The
    // split further down relies on the "=" being there.
    for (const auto& s : o.sets)
        if (s.find('=') == std::string::npos || s.front() == '=') {
            std::cerr << "--set takes KEY=VALUE, not '" << s << "'\n" << app.help();
            return 2;
        }
    if (o.validate) return validate();

    // The script comes first: its scene and seed apply when the command line gives none.
    std::optional<ScriptPlayer> player;
    if (!o.script.empty()) {
        auto text = files::read_text(o.script);
        if (!text) {
            std::cerr << o.script << ": cannot read the script\n";
            return 2;
        }
        std::string error;
        auto script = parse_script(*text, error);
        if (!script) {
            std::cerr << o.script << ": " << error << "\n";
            return 2;
        }
        if (o.scene.empty()) o.scene = script->scene;
        if (!o.seed && script->seed) o.seed = script->seed;
        // The script is moved into the player here, so its scene and seed have to be read before
        // this line.
        player.emplace(std::move(*script), o.dt);
    }
    if (o.scene.empty()) o.scene = "Menu";
    // Seeding comes before the scene is loaded, so random draws made during loading repeat with
    // the same seed too. Without a seed the clock supplies one, and runs differ.
    Random::game().seed(o.seed.value_or(static_cast<std::uint64_t>(
        std::chrono::steady_clock::now().time_since_epoch().count())));

    std::unique_ptr<FrontEnd> front;
    if (!o.headless) {
        std::string error;
        front = make_front_end(error);
        if (!front) {
            std::cerr << "lampion: " << error << "\n";
            return 1;
        }
    }

    auto store = Store::open(o.store.empty() ? Store::default_path() : o.store);
    // This hands out a raw pointer while the store stays owned here. Each return below must
    // therefore reset it to nullptr first, before the locals are destroyed.
    set_progress(store.get());

    EngineOptions eo;
    eo.headless = o.headless;
    Engine engine(eo);
    // The first "=" splits the text, so "a=b=c" sets key "a" to "b=c". Overrides go in before the
    // window starts and the scene loads, so both can see them.
    for (const auto& s : o.sets) {
        auto eq = s.find('=');
        engine.settings().set_override(s.substr(0, eq), s.substr(eq + 1));
    }
    if (front) {
        std::string error;
        if (!front->start(engine, error)) {
            std::cerr << "lampion: " << error << "\n";
            set_progress(nullptr);
            return 1;
        }
    }

    LoadErrors errors;
    if (!engine.load_scene_now(o.scene, errors)) {
        for (const auto& l : errors.lines()) std::cerr << l << "\n";
        std::cerr << "lampion: scene '" << o.scene << "' could not be loaded\n";
        set_progress(nullptr);
        return 1;
    }

    std::uint64_t frame_index = 0;
    if (player) {
        // The lambda holds references to player and frame_index, so it sees the index current at
        // the time of the call. The index is raised only after engine.frame(), which makes the
        // first frame number 0.
        engine.on_frame_input = [&](Engine& e) { player->on_frame(e, frame_index); };
        player->set_store(store.get());
    }
    std::vector<double> frame_ms;
    auto last = std::chrono::steady_clock::now();
    for (;;) {
        if (o.frames >= 0 && frame_index >= static_cast<std::uint64_t>(o.frames)) break;
        if (player && player->finished(frame_index)) break;
        if (front && front->quit_requested()) break;
        float dt = static_cast<float>(o.dt);
        // Measured time is used only for a window without a script. With a script the step stays
        // at --dt, because the player computes its time as frame index times that same value, and
        // engine and script would otherwise drift apart.
        if (front && !player) {
            auto now = std::chrono::steady_clock::now();
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
        }
        auto t0 = std::chrono::steady_clock::now();
        engine.frame(dt);
        // The sample is taken before after_frame(), so presenting and pacing the window do not
        // count towards the frame time.
        if (o.stats) frame_ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        if (front) front->after_frame(engine);
        ++frame_index;
        if (player && player->broken()) break;
    }

    // Later problems turn a status of 0 into 1 but leave an existing 1 or 2 alone, so a broken
    // script is still reported as 2 when the dump also fails.
    int status = 0;
    if (player && player->broken()) {
        std::cerr << o.script << ": " << player->broken_message() << "\n";
        status = 2;
    } else if (player && player->failures() > 0) {
        std::cerr << o.script << ": " << player->failures() << " expectation(s) failed\n";
        status = 1;
    }
    if (!o.screenshot.empty()) {
        // Asking for a screenshot without a window prints a message but leaves the exit status as
        // it is.
        if (!front) std::cerr << "lampion: --screenshot needs a window (leave out --headless)\n";
        else if (!front->screenshot(o.screenshot)) status = status ? status : 1;
    }
    if (!o.dump.empty()) {
        std::ofstream out(o.dump);
        out << make_dump(engine, store.get(), o.inspect).dump(2) << "\n";
        // One test covers both cases: if the file could not be opened, the write above fails as
        // well and the stream is false here.
        if (!out) {
            std::cerr << "lampion: cannot write " << o.dump << "\n";
            status = status ? status : 1;
        }
    }
    if (o.stats) {
        rusage ru{};
        getrusage(RUSAGE_SELF, &ru);
        // On Linux ru_maxrss is in KiB, so dividing by 1024 gives MiB. Without any frame the
        // percentiles and the maximum are printed as 0.
        std::printf("frames %zu  p50 %.3f ms  p95 %.3f ms  max %.3f ms  entities %zu  peak memory %.1f MiB\n",
                    frame_ms.size(), percentile(frame_ms, 0.5), percentile(frame_ms, 0.95),
                    frame_ms.empty() ? 0.0 : *std::max_element(frame_ms.begin(), frame_ms.end()),
                    engine.scene().entity_count(), static_cast<double>(ru.ru_maxrss) / 1024.0);
    }
    // The hook refers to locals of this function, so it is dropped before they go out of scope.
    engine.on_frame_input = nullptr;
    set_progress(nullptr);
    return status;
}

} // namespace lp::runner
