// The whole Game scene stepping headless while the player keeps a bare-hand combo
// going against a training dummy: each press lands inside the window, so hits,
// leaps, hit volumes, damage numbers and the health panel run every few frames.
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/Progress.h"
#include "platform/util/Random.h"
#include "player/KolvekDevKontrol3D.h"

#include <benchmark/benchmark.h>

namespace {

void BM_GameFrameCombo(benchmark::State& state) {
    lp::log::set_console(false);
    auto store = lp::Store::open(":memory:");
    lp::set_progress(store.get());
    lp::Random::game().seed(1);
    {
        lp::Engine engine;
        lp::LoadErrors errors;
        if (!engine.load_scene_now("Game", errors) || !KolvekDevKontrol3D::instance) {
            state.SkipWithError("Game.json did not load");
            return;
        }
        for (int i = 0; i < 30; ++i) engine.frame(1.0f / 60);
        KolvekDevKontrol3D::instance->v_PindahLokasi({-33, 3.6f, -3});
        int frame = 0;
        for (auto _ : state) {
            if (frame++ % 24 == 0) KolvekDevKontrol3D::instance->Btn_Attack(0);
            engine.frame(1.0f / 60);
        }
        state.counters["entities"] = static_cast<double>(engine.scene().entity_count());
    }
    lp::set_progress(nullptr);
}
BENCHMARK(BM_GameFrameCombo)->Unit(benchmark::kMicrosecond);

} // namespace
