// The whole Game scene stepping headless: logic, physics, navigation, animation, UI
// layout. The player walks in a circle the whole time.
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/Progress.h"
#include "platform/util/Random.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

void BM_GameFrameWalking(benchmark::State& state) {
    lp::log::set_console(false);
    auto store = lp::Store::open(":memory:");
    lp::set_progress(store.get());
    lp::Random::game().seed(1);
    {
        lp::Engine engine;
        lp::LoadErrors errors;
        if (!engine.load_scene_now("Game", errors)) {
            state.SkipWithError("Game.json did not load");
            return;
        }
        for (int i = 0; i < 60; ++i) engine.frame(1.0f / 60);
        float t = 0;
        for (auto _ : state) {
            t += 1.0f / 60;
            engine.input().set_joystick_override(lp::Vec2(std::sin(t), std::cos(t)));
            engine.frame(1.0f / 60);
        }
        state.counters["entities"] = static_cast<double>(engine.scene().entity_count());
    }
    lp::set_progress(nullptr);
}
BENCHMARK(BM_GameFrameWalking)->Unit(benchmark::kMicrosecond);

} // namespace
