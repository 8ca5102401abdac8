#pragma once
// Holds the loop to the target frame rate when vsync does not (offscreen, a driver
// that ignores the swap interval, a 144 Hz screen with a 60 fps target). The clock
// and the sleep are injected so tests can drive it without waiting.
#include <cstdint>
#include <functional>

namespace lp {

class FrameLimiter {
public:
    using Clock = std::function<double()>;        // seconds, monotonic
    using Sleep = std::function<void(double)>;    // seconds

    FrameLimiter();  // SDL's performance counter and SDL_Delay
    FrameLimiter(Clock clock, Sleep sleep);

    // 0 or less turns the limiter off.
    void set_target_fps(int fps) { target_fps_ = fps; }
    int target_fps() const { return target_fps_; }

    // Call once per frame after presenting; sleeps what is left of the frame's slot
    // and returns the seconds slept. A frame that ran late restarts the schedule
    // rather than racing to catch up.
    double wait();

private:
    Clock clock_;
    Sleep sleep_;
    int target_fps_ = 60;
    double next_ = -1;
};

} // namespace lp
