// 500 people walking and running through the fairground, each with its own state
// machine firing footstep events and posing six parts; one iteration is one frame.
// First the bare players, then the same crowd as entities.
#include "platform/anim/AnimPlayer.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/core/LoadErrors.h"
#include "platform/core/Log.h"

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

namespace {

// Stands in for the game's footstep sounds: the event's cost is the call, not the sound.
class Footsteps : public lp::Behaviour {
public:
    long steps = 0;
    void v_LangkahKaki() { ++steps; }
};

} // namespace

LP_BEHAVIOUR(Footsteps, lp::Behaviour) { c.op<&Footsteps::v_LangkahKaki>("v_LangkahKaki"); }

// The same crowd as entities: Animator behaviours posing real child parts and calling
// the footstep operation by name; one iteration is the animation part of a frame.
static void BM_AnimatorEntities(benchmark::State& state) {
    lp::log::set_console(false);
    lp::Engine engine;
    auto def = lp::Asset<lp::AnimDefinition>::find("Humanoid");
    auto* system = engine.subsystem<lp::AnimationSystem>();
    if (!def || !system) {
        state.SkipWithError("Humanoid definition or animation system missing");
        return;
    }
    const int n = static_cast<int>(state.range(0));
    std::vector<lp::Animator*> animators;
    std::vector<Footsteps*> feet;
    for (int i = 0; i < n; ++i) {
        lp::Entity* person = engine.scene().create_entity("Person");
        for (const char* part : {"Body", "Head", "ArmL", "ArmR", "LegL", "LegR"})
            engine.scene().create_entity(part, person);
        feet.push_back(person->add<Footsteps>());
        auto* a = person->add<lp::Animator>();
        a->set_definition(def);
        a->play(i % 3 == 0 ? "Lari" : "Jalan");
        a->player().update(0.013f * static_cast<float>(i % 50), 0.0f);
        animators.push_back(a);
    }
    lp::Time& time = engine.time();
    time.delta = time.unscaled_delta = 1.0f / 60;
    long frame = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < animators.size(); ++i) {
            lp::Animator& a = *animators[i];
            if ((frame + static_cast<long>(i)) % 240 == 0)
                a.cross_fade_fixed(a.current_state() == "Lari" ? "Jalan" : "Lari", 0.25f);
            a.set_float("Speed", 1.0f);
        }
        system->after_sequences(time);
        ++frame;
    }
    long steps = 0;
    for (auto* f : feet) steps += f->steps;
    state.counters["events_per_frame"] =
        benchmark::Counter(static_cast<double>(steps) / static_cast<double>(frame));
}
BENCHMARK(BM_AnimatorEntities)->Arg(500)->Unit(benchmark::kMicrosecond);
