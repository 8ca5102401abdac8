// What sound costs the game: mixing one audio callback's worth of samples with many
// voices playing (the night market at its busiest), and building the clip bank at start.
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/Mixer.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <benchmark/benchmark.h>

namespace {

void BM_MixCallback(benchmark::State& state) {
    lp::Mixer mixer;
    std::vector<float> samples(44100 * 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<float>(i % 200) / 400.0f;
    auto clip = std::make_shared<const lp::AudioClip>("busy", 2, std::move(samples));
    for (int v = 0; v < state.range(0); ++v)
        mixer.play(clip, {.volume = 0.1f, .pitch = 0.5f + 0.05f * static_cast<float>(v % 20), .loop = true});
    std::vector<float> out(1024 * 2);
    for (auto _ : state) {
        mixer.render(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_MixCallback)->Arg(8)->Arg(32)->Arg(128);

void BM_LoadClipBank(benchmark::State& state) {
    lp::log::set_console(false);
    for (auto _ : state) {
        lp::AudioClips clips;
        lp::LoadErrors errors;
        clips.load_all(errors);
        benchmark::DoNotOptimize(clips.size());
    }
}
BENCHMARK(BM_LoadClipBank)->Unit(benchmark::kMillisecond);

// A frame of a busy fight, headless: every source fires a 0.2 s one-shot each frame,
// so about 12 of each overlap, and the audio system moves them all on.
void BM_OneShotsEveryFrame(benchmark::State& state) {
    lp::log::set_console(false);
    lp::Engine engine;
    auto hit = std::make_shared<const lp::AudioClip>("hit", 1, std::vector<float>(8820, 0.1f));
    lp::AudioClipAsset clip("hit", hit);
    std::vector<lp::AudioSource*> sources;
    for (int i = 0; i < state.range(0); ++i)
        sources.push_back(engine.scene().create_entity("Enemy")->add<lp::AudioSource>());
    for (auto _ : state) {
        for (auto* s : sources)
            s->play_one_shot(clip);
        engine.frame(1.0f / 60);
    }
    state.counters["voices"] = static_cast<double>(engine.subsystem<lp::AudioSystem>()->mixer().voice_count());
}
BENCHMARK(BM_OneShotsEveryFrame)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

} // namespace
