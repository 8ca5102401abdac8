// Frame dispatch, timed sequences and scene loading of the engine core.
#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneFile.h"

#include <benchmark/benchmark.h>

namespace {

class Tick : public lp::Behaviour {
public:
    int n = 0;
    void on_update() override { ++n; }
    lp::Sequence loop() {
        // Never finishes by itself: each pass suspends once, so a live sequence costs one resume
        // per frame until it is stopped.
        for (;;) co_await lp::next_frame();
    }
};

} // namespace

LP_BEHAVIOUR(Tick, lp::Behaviour) {}

namespace {

// Every-frame dispatch cost for 10,000 trivial behaviours (the whole frame, so the
// fixed parts of a frame are in it too).
void BM_FrameWith10kBehaviours(benchmark::State& state) {
    lp::log::set_console(false);
    lp::EngineOptions o;
    o.with_subsystems = false;
    lp::Engine engine(o);
    for (int i = 0; i < 10000; ++i) engine.scene().create_entity("e")->add<Tick>();
    // An untimed frame first, so one-off work for the new behaviours is not measured.
    engine.frame(0);
    for (auto _ : state) engine.frame(0);
    // kIsRate divides the call count by the elapsed time and kInvert turns that over, giving
    // seconds per call. 1,000 iterations in 0.5 s are 10 million calls, so 50 ns each. The 10000
    // must match the number of entities created above.
    state.counters["ns_per_behaviour"] =
        benchmark::Counter(10000.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate |
                                                                                  benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWith10kBehaviours)->Unit(benchmark::kMicrosecond);

void BM_Resume10kSequences(benchmark::State& state) {
    lp::log::set_console(false);
    lp::EngineOptions o;
    o.with_subsystems = false;
    lp::Engine engine(o);
    auto* t = engine.scene().create_entity("e")->add<Tick>();
    // All the sequences hang on one behaviour, so on_update runs once a frame and the resumes
    // dominate.
    for (int i = 0; i < 10000; ++i) t->start_sequence(t->loop());
    engine.frame(0);
    for (auto _ : state) engine.frame(1.0f / 60);
    state.counters["ns_per_resume"] =
        benchmark::Counter(10000.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate |
                                                                                  benchmark::Counter::kInvert);
}
BENCHMARK(BM_Resume10kSequences)->Unit(benchmark::kMicrosecond);

void BM_Start10kSequences(benchmark::State& state) {
    lp::log::set_console(false);
    lp::EngineOptions o;
    o.with_subsystems = false;
    lp::Engine engine(o);
    auto* t = engine.scene().create_entity("e")->add<Tick>();
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) t->start_sequence(t->loop());
        state.PauseTiming();
        // Each iteration must begin with no live sequences; otherwise 10,000 more would pile up
        // every time. The clean-up and the frame after it stay outside the timing.
        t->stop_all_sequences();
        engine.frame(0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Start10kSequences)->Unit(benchmark::kMicrosecond);

void BM_LoadGameScene(benchmark::State& state) {
    lp::log::set_console(false);
    lp::Engine engine;
    for (auto _ : state) {
        lp::LoadErrors errors;
        if (!engine.load_scene_now("Game", errors)) state.SkipWithError("Game.json did not load");
        // Timed along with the load, so the cost includes the first frame of the new scene.
        engine.frame(0);
    }
    state.counters["entities"] = static_cast<double>(engine.scene().entity_count());
}
BENCHMARK(BM_LoadGameScene)->Unit(benchmark::kMillisecond);

} // namespace
