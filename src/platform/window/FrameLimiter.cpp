/*
 * Paces the loop against a schedule: next_ is the time the coming frame is due, or negative when
 * no schedule runs, and wait sleeps up to it.
 */
#include "platform/window/FrameLimiter.h"

#include <SDL_timer.h>

#include <cmath>

namespace lp {

FrameLimiter::FrameLimiter()
    : FrameLimiter(
          [] { return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency()); },
          [](double s) {
              if (s > 0) SDL_Delay(static_cast<Uint32>(std::floor(s * 1000.0)));
          }) {}

FrameLimiter::FrameLimiter(Clock clock, Sleep sleep) : clock_(std::move(clock)), sleep_(std::move(sleep)) {}

double FrameLimiter::wait() {
    if (target_fps_ <= 0) {
        next_ = -1;
        return 0;
    }
    const double slot = 1.0 / target_fps_;
    double now = clock_();
    if (next_ < 0 || now > next_ + slot) {
        // First frame, or a frame that overran by more than a slot: start afresh.
        next_ = now + slot;
        return 0;
    }
    double slept = 0;
    if (now < next_) {
        slept = next_ - now;
        sleep_(slept);
    }
    // Counted from the due time, not from now, so small errors do not add up: at 50 fps, due at
    // 1.00 and called at 1.01, the next is still due at 1.02.
    next_ += slot;
    return slept;
}

} // namespace lp
