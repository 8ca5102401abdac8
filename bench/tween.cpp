// 10,000 tweens running at once (a busy fairground frame has far fewer); one
// iteration is one frame's update.
#include "platform/core/Log.h"
#include "platform/tween/EntityTweens.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/TweenSystem.h"

#include <benchmark/benchmark.h>

#include <vector>

// Times one frame's update of many tweens at two levels: directly on a tween manager writing into
// plain vectors, and through the entity layer moving and scaling entities. In both, odd indices
// ease and yoyo while even ones restart, and the item count is iterations times tweens.
static void BM_TweenUpdate10k(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    lp::TweenManager m;
    // Sized once and not resized afterwards: the lambdas below keep raw pointers to elements,
    // which a reallocation would leave dangling.
    std::vector<lp::Vec3> positions(n, lp::Vec3(0));
    std::vector<float> values(n, 0.0f);
    for (int i = 0; i < n; ++i) {
        if (i % 2) {
            lp::Vec3* p = &positions[i];
            // Durations vary with i so the tweens do not all reach their ends in the same frame: i
            // = 9 gives 1 + 2 = 3.
            m.to<lp::Vec3>([p] { return *p; }, [p](lp::Vec3 v) { *p = v; }, lp::Vec3(i, 1, 2), 1.0f + i % 7)
                .ease(lp::Ease::out_back)
                .loops(-1, lp::TweenLoop::yoyo);
        } else {
            float* f = &values[i];
            m.to<float>([f] { return *f; }, [f](float v) { *f = v; }, 10.0f, 0.5f + i % 5)
                .loops(-1, lp::TweenLoop::restart)
                .target(static_cast<std::uint64_t>(i), [] { return true; });
        }
    }
    for (auto _ : state) {
        m.update(1.0f / 60, 1.0f / 60);
        benchmark::DoNotOptimize(positions.data());
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TweenUpdate10k)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same load through the entity layer: 10,000 entities moving and scaling, each
// tween checking that its entity still exists before it touches it.
static void BM_EntityTweens10k(benchmark::State& state) {
    lp::log::set_console(false);
    lp::Engine engine;
    auto* system = engine.subsystem<lp::TweenSystem>();
    if (!system) {
        state.SkipWithError("no tween system");
        return;
    }
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        lp::Entity* e = engine.scene().create_entity("Lantern");
        if (i % 2)
            lp::tween::move(*e, lp::Vec3(i, 1, 2), 1.0f + i % 7)
                .ease(lp::Ease::out_back)
                .loops(-1, lp::TweenLoop::yoyo);
        else
            lp::tween::scale(*e, lp::Vec3(2), 0.5f + i % 5).loops(-1, lp::TweenLoop::restart);
    }
    lp::Time& time = engine.time();
    // after_update() is called directly, without an engine frame around it, so both deltas are set
    // by hand and hold for all iterations.
    time.delta = time.unscaled_delta = 1.0f / 60;
    for (auto _ : state) system->after_update(time);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_EntityTweens10k)->Arg(10000)->Unit(benchmark::kMicrosecond);
