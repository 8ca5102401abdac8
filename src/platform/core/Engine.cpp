/*
 * Runs the game frame by frame, giving the scene, the timed sequences and the subsystems their
 * turns in a fixed order. The constructor makes the engine current, loads settings and starts the
 * subsystems; the destructor tears them down and brings the previous engine back. frame() advances
 * the clock first, since the later steps work from it, and swaps scenes once updates are over.
 */
#include "platform/core/Engine.h"

#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/SceneFile.h"

#include <algorithm>

namespace lp {
namespace {

Engine*& current_engine() {
    static Engine* e = nullptr;
    return e;
}

// Function-local so that registrars in other source files can push here during static
// initialisation, in whatever order those files run.
std::vector<detail::SubsystemFactory>& factories() {
    static std::vector<detail::SubsystemFactory> f;
    return f;
}

} // namespace

void detail::register_subsystem(SubsystemFactory f) { factories().push_back(f); }

Engine::Engine(EngineOptions options) : options_(options), scene_(std::make_unique<Scene>()) {
    reflect::init();
    previous_ = current_engine();
    // Set before the subsystems start, so Engine::current() works inside on_engine_start. Engines
    // nest through previous_ and must be destroyed in reverse order of creation.
    current_engine() = this;
    std::string error;
    std::string settings_file = files::asset_path("settings.json");
    if (!settings_.load(settings_file, error)) log::warn("{}", error);
    if (options_.with_subsystems) {
        for (auto f : factories()) subsystems_.push_back(f());
        std::stable_sort(subsystems_.begin(), subsystems_.end(),
                         [](const auto& a, const auto& b) { return a->order() < b->order(); });
        for (auto& s : subsystems_) s->on_engine_start(*this);
    }
}

Engine::~Engine() {
    for (auto& s : subsystems_) s->on_scene_unloading(*scene_);
    // Cleared while subsystems, sequences and Engine::current() still work, because behaviours
    // going away may call into them, for example through stop_sequence.
    scene_->clear(false);
    sequences_.clear();
    subsystems_.clear();
    scene_.reset();
    current_engine() = previous_;
}

Engine& Engine::current() { return *current_engine(); }
bool Engine::exists() { return current_engine() != nullptr; }

// Must not be called from a subsystem hook: the push and sort would disturb the loop running over
// the same vector.
void Engine::add_subsystem(std::unique_ptr<Subsystem> s) {
    s->on_engine_start(*this);
    subsystems_.push_back(std::move(s));
    std::stable_sort(subsystems_.begin(), subsystems_.end(),
                     [](const auto& a, const auto& b) { return a->order() < b->order(); });
}

bool Engine::load_scene_now(const std::string& name, LoadErrors& errors) {
    std::vector<Entity*> roots;
    // Read in full before the unloading starts, so a failed read returns with the running scene
    // still in place.
    if (!scene_file::read_scene(*scene_, name, roots, errors)) return false;
    for (auto& s : subsystems_) s->on_scene_unloading(*scene_);
    scene_->clear(true);
    scene_->set_name(name);
    // The new scene's persistent roots are dropped when one with the same name already
    // survives from an earlier scene: the survivor's own code decides about copies.
    scene_->adopt_roots(roots);
    for (Entity* r : roots)
        if (r->persistent()) scene_->make_persistent(r);
    for (auto& s : subsystems_) s->on_scene_loaded(*scene_);
    accumulator_ = 0;
    return true;
}

void Engine::physics_steps() {
    if (time_.time_scale <= 0) return;
    accumulator_ += time_.delta;
    int steps = 0;
    const double step = Time::fixed_delta;
    // With 0.02 s steps, 0.05 s due runs two and keeps 0.01 s for the next frame. The tolerance
    // counts a step that rounding left just short, which can make the remainder slightly negative;
    // hence the clamp to 0 below.
    while (accumulator_ + 1e-7 >= step && steps < Time::max_steps_per_frame) {
        time_.in_fixed_step = true;
        input_.set_in_fixed_step(true);
        scene_->dispatch_fixed_update();
        for (auto& s : subsystems_) s->physics_step(Time::fixed_delta);
        input_.set_in_fixed_step(false);
        time_.in_fixed_step = false;
        input_.after_fixed_step();
        accumulator_ -= step;
        ++steps;
    }
    // After five steps a backlog above one step is cut to one: 0.17 s due runs 0.10 s and keeps
    // 0.02 s, not 0.07 s.
    if (steps == Time::max_steps_per_frame && accumulator_ > step) accumulator_ = step;  // no spiral
    if (accumulator_ < 0) accumulator_ = 0;
}

void Engine::frame(float real_dt) {
    if (real_dt < 0) real_dt = 0;
    // Capped before scaling, so a long stall slows both clocks instead of making them jump.
    time_.unscaled_delta = std::min(real_dt, Time::max_delta);
    time_.delta = time_.unscaled_delta * time_.time_scale;
    time_.time += time_.delta;
    time_.unscaled_time += time_.unscaled_delta;
    ++time_.frame;
    sequences_.set_clock(time_.time, time_.frame);

    for (auto& s : subsystems_) s->feed_input(input_);
    if (on_frame_input) on_frame_input(*this);
    input_.begin_frame();
    for (auto& s : subsystems_) s->before_frame(time_);

    scene_->dispatch_starts();
    physics_steps();
    // Physics steps may have created behaviours, and on_start has to come before their first
    // on_update.
    scene_->dispatch_starts();
    scene_->dispatch_update();
    for (auto& s : subsystems_) s->after_update(time_);
    sequences_.run(time_.time, time_.frame);
    for (auto& s : subsystems_) s->after_sequences(time_);
    scene_->dispatch_late_update();
    for (auto& s : subsystems_) s->after_late_update(time_);

    // End of frame: destroys, then a requested scene load.
    scene_->tick_delayed_destroys(time_.delta);
    scene_->flush_destroyed();
    for (auto& s : subsystems_) s->end_of_frame(time_);
    if (!pending_scene_.empty()) {
        std::string name;
        // Taking the name out first means a failed load isn't retried every frame, and a request
        // made during loading is kept for the next one.
        name.swap(pending_scene_);
        LoadErrors errors;
        if (!load_scene_now(name, errors)) {
            log::error("scene '{}' could not be loaded; staying in '{}'", name, scene_->name());
            for (const auto& l : errors.lines()) log::error("{}", l);
        }
    }
    for (auto& s : subsystems_) s->draw(time_);
}

} // namespace lp
