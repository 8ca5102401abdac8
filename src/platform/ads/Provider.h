#pragma once
// Where the game's ads come from. The game asks for an interstitial between rounds
// and offers rewarded videos for coins; a provider answers on the main thread at a
// frame boundary, from poll(), never in the middle of a frame.
#include <functional>
#include <memory>

namespace lp::ads {

// Called once per rewarded request: true when the video was watched to the end.
using RewardedDone = std::function<void(bool watched)>;

class Provider {
public:
    virtual ~Provider() = default;

    // Once a run; later calls change nothing.
    virtual void initialise() = 0;
    virtual bool initialised() const = 0;
    virtual void show_interstitial() = 0;
    virtual bool rewarded_ready() const = 0;
    // `done` is always called exactly once, from a later poll(); "not watched" when no
    // video could be shown.
    virtual void show_rewarded(RewardedDone done) = 0;
    // Main thread, once a frame, with unscaled seconds (ads play on while the game is paused).
    virtual void poll(float unscaled_dt) = 0;
};

// The provider the game uses: the built-in simulated one unless another was installed.
Provider& current();
// Installs a provider; nullptr goes back to the built-in simulated one.
void set_current(std::unique_ptr<Provider> provider);

} // namespace lp::ads
