/*
 * Plays ads without a network by turning requests into queued answers. show_rewarded puts its
 * callback in due_ at once, or in playing_ while the overlay runs; close() and poll() take it from
 * there, and only poll() calls it. A visible overlay_ means an ad is on screen and blocks a second
 * one.
 */
#include "platform/ads/SimulatedAds.h"

#include "platform/core/Log.h"

namespace lp::ads {

std::optional<Outcome> parse_outcome(std::string_view text) {
    if (text == "watched") return Outcome::watched;
    if (text == "skipped") return Outcome::skipped;
    return std::nullopt;
}

void SimulatedAds::initialise() {
    if (initialised_) return;
    initialised_ = true;
    log::info("ads: simulated provider ready");
}

void SimulatedAds::show_interstitial() {
    if (!initialised_ || !interstitial_ready_) {
        log::info("ads: no interstitial to show");
        return;
    }
    if (overlay_.visible) return; // one ad at a time
    ++interstitials_shown_;
    log::info("ads: interstitial shown");
    // Without a window the interstitial is only counted and logged, and nothing blocks the next
    // one.
    if (windowed_) overlay_ = {true, OverlayKind::interstitial, interstitial_seconds, interstitial_seconds};
}

void SimulatedAds::show_rewarded(RewardedDone done) {
    if (!done) done = [](bool) {};
    // A request during a running overlay is answered false: playing_ has room for one callback,
    // and the earlier one must still be called.
    if (!rewarded_ready() || overlay_.visible) {
        log::info("ads: no rewarded video to show");
        due_.emplace_back(std::move(done), false);
        return;
    }
    ++rewarded_shown_;
    log::info("ads: rewarded video shown");
    // The configured outcome counts only here; with a window the result depends on whether the
    // video runs out or is closed.
    if (!windowed_) {
        due_.emplace_back(std::move(done), outcome_ == Outcome::watched);
        return;
    }
    overlay_ = {true, OverlayKind::rewarded, rewarded_seconds, rewarded_seconds};
    playing_ = std::move(done);
}

void SimulatedAds::click() {
    if (overlay_.kind == OverlayKind::interstitial) hide();
}

void SimulatedAds::close() {
    if (overlay_.kind == OverlayKind::rewarded) {
        due_.emplace_back(std::move(playing_), false);
        playing_ = nullptr;
    }
    hide();
}

void SimulatedAds::poll(float unscaled_dt) {
    // Calls that became due before this frame; the ones a callback causes wait a frame.
    auto due = std::exchange(due_, {});
    if (overlay_.visible) {
        overlay_.time_left -= unscaled_dt;
        if (overlay_.time_left <= 0) {
            if (overlay_.kind == OverlayKind::rewarded) {
                due.emplace_back(std::move(playing_), true);
                playing_ = nullptr;
            }
            // Hidden before the callbacks run, so one of them can ask for the next ad at once.
            hide();
        }
    }
    for (auto& [done, watched] : due)
        done(watched);
}

} // namespace lp::ads
