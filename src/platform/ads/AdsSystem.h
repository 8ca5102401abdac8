#pragma once
// Ads in the frame: at engine start the built-in simulated provider gets a fresh run
// (nothing pending from an earlier engine in the same process), shown as an overlay
// when there is a window. Its readiness and outcome follow the settings
// ads.interstitial_ready, ads.rewarded_ready and ads.rewarded_outcome; they are read
// at start, before every scene load and at the first frame, so --set overrides given
// after the engine was made still count. Every frame the provider is polled with
// unscaled time, so rewarded callbacks arrive at the frame boundary and a video plays
// on while the game is paused. A provider the game installed itself is only polled.
#include "platform/core/Engine.h"

namespace lp {

class AdsSystem : public Subsystem {
public:
    int order() const override { return -90; }
    void on_engine_start(Engine& engine) override;
    void on_scene_unloading(Scene&) override { apply_settings(); }
    void before_frame(const Time& time) override;

    // Hands the ads.* settings to the simulated provider (no-op for another provider).
    void apply_settings();

private:
    Engine* engine_ = nullptr;
    bool first_frame_ = true;
};

} // namespace lp
