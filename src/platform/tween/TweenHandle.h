#pragma once
// What the game keeps of a tween it started: ask whether it still runs, kill it, and
// set it up right after starting it (settings are read when the tween starts, so
// they may be chained onto the start call). An empty handle reads as not running.
// The manager must outlive its handles (it lives as long as the engine).
#include "platform/tween/Ease.h"

#include <cstdint>
#include <functional>

namespace lp {

class TweenManager;

// How the passes after the first go: restart jumps back to the start value, yoyo
// goes back and forth, incremental carries on from where the last pass ended.
enum class TweenLoop { restart, yoyo, incremental };

class TweenHandle {
public:
    TweenHandle() = default;

    // False once the tween finished, was killed or died with its target.
    bool running() const;
    // Stops it where it is; no completion call.
    void kill();

    TweenHandle& ease(Ease e);
    // Seconds before it starts; the start value is read when the delay is over.
    TweenHandle& delay(float seconds);
    // count = passes in total (1 = play once); -1 (any negative) = endless.
    TweenHandle& loops(int count, TweenLoop type = TweenLoop::restart);
    // Called once when the last pass ends; never for endless tweens, killed tweens or
    // tweens whose target died.
    TweenHandle& on_complete(std::function<void()> done);
    // Runs on unscaled time (UI that moves while the game is paused).
    TweenHandle& unscaled(bool on = true);
    // Ties the tween to a target: kill_target(key) ends it, and it ends silently as
    // soon as `alive` says false (checked before each update touches the value).
    TweenHandle& target(std::uint64_t key, std::function<bool()> alive = {});

private:
    friend class TweenManager;
    TweenHandle(TweenManager* manager, std::uint32_t slot, std::uint32_t generation)
        : manager_(manager), slot_(slot), generation_(generation) {}

    TweenManager* manager_ = nullptr;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

} // namespace lp
