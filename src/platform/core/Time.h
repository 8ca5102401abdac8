#pragma once
#include <cstdint>

namespace lp {

// The engine's clock. Frame time is scaled and capped at 0.1 s; physics runs in
// fixed steps of 0.02 s of scaled time; time scale 0 stops steps, waits and animation.
struct Time {
    static constexpr float fixed_delta = 0.02f;
    static constexpr float max_delta = 0.1f;
    static constexpr int max_steps_per_frame = 5;

    float delta = 0;           // scaled frame time
    float unscaled_delta = 0;
    float time_scale = 1;
    double time = 0;           // scaled seconds since start
    double unscaled_time = 0;
    std::uint64_t frame = 0;
    int target_frame_rate = 60;
    bool in_fixed_step = false;

    // The time a behaviour should integrate with where it is called from.
    float step() const { return in_fixed_step ? fixed_delta : delta; }
};

} // namespace lp
