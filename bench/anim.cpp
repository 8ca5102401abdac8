// 500 people walking and running through the fairground, each with its own state
// machine firing footstep events and posing six parts; one iteration is one frame.
#include "platform/anim/AnimPlayer.h"
#include "platform/core/LoadErrors.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

static void BM_AnimPlayers(benchmark::State& state) {
    lp::LoadErrors errors;
    auto def = lp::AnimDefinition::load("Humanoid", errors);
    if (!def) {
        state.SkipWithError("data/anim/Humanoid.json did not load");
        return;
    }
    const int n = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<lp::AnimPlayer>> players;
    long events = 0;
    for (int i = 0; i < n; ++i) {
        auto p = std::make_unique<lp::AnimPlayer>(def);
        p->set_event_handler([&events](const lp::AnimFrame::EventHit&) { ++events; });
        p->play(i % 3 == 0 ? "Lari" : "Jalan");
        // Spread them over their cycles so events do not all land on one frame.
        p->update(0.013f * static_cast<float>(i % 50), 0.0f);
        players.push_back(std::move(p));
    }
    std::size_t poses = 0;
    long frame = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < players.size(); ++i) {
            auto& p = *players[i];
            // Some change their mind now and then, so cross-fades are part of the load.
            if ((frame + static_cast<long>(i)) % 240 == 0) p.cross_fade_fixed(p.current_state() == "Lari" ? "Jalan" : "Lari", 0.25f);
            p.set_float("Speed", 1.0f);
            poses += p.update(1.0f / 60, 1.0f / 60).poses.size();
        }
        ++frame;
    }
    benchmark::DoNotOptimize(poses);
    state.counters["events_per_frame"] = benchmark::Counter(static_cast<double>(events) / static_cast<double>(frame));
}
BENCHMARK(BM_AnimPlayers)->Arg(500)->Unit(benchmark::kMicrosecond);
