#pragma once
// The real Game scene, headless, for benchmarks: an in-memory store, a fixed seed,
// the scene loaded and a few frames run so every first-frame call is behind it.
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/Progress.h"
#include "platform/util/Random.h"

#include <memory>

class GameBench {
public:
    explicit GameBench(int warm_up_frames = 30) : store_(lp::Store::open(":memory:")) {
        lp::log::set_console(false);
        lp::set_progress(store_.get());
        lp::Random::game().seed(1);
        engine_ = std::make_unique<lp::Engine>();
        lp::LoadErrors errors;
        loaded_ = engine_->load_scene_now("Game", errors);
        if (loaded_) run(warm_up_frames);
    }
    ~GameBench() {
        engine_.reset();
        lp::set_progress(nullptr);
    }
    GameBench(const GameBench&) = delete;
    GameBench& operator=(const GameBench&) = delete;

    bool loaded() const { return loaded_; }
    lp::Engine& engine() { return *engine_; }
    void run(int frames) {
        for (int i = 0; i < frames; ++i) engine_->frame(1.0f / 60);
    }

private:
    std::unique_ptr<lp::Store> store_;
    std::unique_ptr<lp::Engine> engine_;
    bool loaded_ = false;
};
