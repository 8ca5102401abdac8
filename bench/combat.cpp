// The whole Game scene stepping headless while the player keeps a bare-hand combo
// going against a training dummy: each press lands inside the window, so hits,
// leaps, hit volumes, damage numbers and the health panel run every few frames.
#include "GameBench.h"
#include "player/KolvekDevKontrol3D.h"

#include <benchmark/benchmark.h>

namespace {

void BM_GameFrameCombo(benchmark::State& state) {
    GameBench game;
    if (!game.loaded() || !KolvekDevKontrol3D::instance) {
        state.SkipWithError("Game.json did not load");
        return;
    }
    KolvekDevKontrol3D::instance->v_PindahLokasi({-33, 3.6f, -3});
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % 24 == 0) KolvekDevKontrol3D::instance->Btn_Attack(0);
        game.engine().frame(1.0f / 60);
    }
    state.counters["entities"] = static_cast<double>(game.engine().scene().entity_count());
}
BENCHMARK(BM_GameFrameCombo)->Unit(benchmark::kMicrosecond);

} // namespace
