#pragma once
// The built-in ad provider, for desktop builds and tests: no network, no ad network.
// Readiness and the outcome of a rewarded video are values given to it (from the
// settings ads.interstitial_ready, ads.rewarded_ready, ads.rewarded_outcome).
//
// Headless, a request completes on the next poll() with the configured outcome. With
// a window the ad is an overlay the renderer draws from overlay(): an interstitial
// closes after 2 s or on a click; a rewarded video plays 5 s and counts as watched,
// unless its close button ends it early (not watched).
#include "platform/ads/Provider.h"

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace lp::ads {

enum class Outcome { watched, skipped };
// "watched" or "skipped", as the setting spells it.
std::optional<Outcome> parse_outcome(std::string_view text);

enum class OverlayKind { none, interstitial, rewarded };

struct Overlay {
    bool visible = false;
    OverlayKind kind = OverlayKind::none;
    float time_left = 0; // seconds until it closes by itself
    float duration = 0;  // its full length, for a progress bar
};

class SimulatedAds : public Provider {
public:
    static constexpr float interstitial_seconds = 2;
    static constexpr float rewarded_seconds = 5;

    void set_interstitial_ready(bool ready) { interstitial_ready_ = ready; }
    void set_rewarded_ready(bool ready) { rewarded_ready_ = ready; }
    void set_rewarded_outcome(Outcome outcome) { outcome_ = outcome; }
    // With a window, ads show as an overlay; without, they complete on the next poll.
    void set_windowed(bool windowed) { windowed_ = windowed; }

    void initialise() override;
    bool initialised() const override { return initialised_; }
    void show_interstitial() override;
    bool rewarded_ready() const override { return initialised_ && rewarded_ready_; }
    void show_rewarded(RewardedDone done) override;
    void poll(float unscaled_dt) override;

    const Overlay& overlay() const { return overlay_; }
    // A click anywhere on an interstitial closes it.
    void click();
    // The overlay's close button: an interstitial closes, a rewarded video ends unwatched.
    void close();

    int interstitials_shown() const { return interstitials_shown_; }
    int rewarded_shown() const { return rewarded_shown_; }

private:
    void hide() { overlay_ = {}; }

    bool initialised_ = false;
    bool interstitial_ready_ = true;
    bool rewarded_ready_ = true;
    Outcome outcome_ = Outcome::watched;
    bool windowed_ = false;

    Overlay overlay_;
    RewardedDone playing_; // the rewarded video on screen
    std::vector<std::pair<RewardedDone, bool>> due_;
    int interstitials_shown_ = 0;
    int rewarded_shown_ = 0;
};

} // namespace lp::ads
