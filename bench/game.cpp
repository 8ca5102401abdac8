// The whole Game scene stepping headless: logic, physics, navigation, animation, UI
// layout. The player walks in a circle the whole time.
#include "GameBench.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

void BM_GameFrameWalking(benchmark::State& state) {
    GameBench game(60);
    if (!game.loaded()) {
        state.SkipWithError("Game.json did not load");
        return;
    }
    float t = 0;
    for (auto _ : state) {
        t += 1.0f / 60;
        game.engine().input().set_joystick_override(lp::Vec2(std::sin(t), std::cos(t)));
        game.engine().frame(1.0f / 60);
    }
    state.counters["entities"] = static_cast<double>(game.engine().scene().entity_count());
}
BENCHMARK(BM_GameFrameWalking)->Unit(benchmark::kMicrosecond);

} // namespace
