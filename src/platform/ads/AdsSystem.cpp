/*
 * Keeps the simulated ad provider in step with the engine's settings and polls the current
 * provider each frame. on_engine_start stores the engine before applying settings, as
 * apply_settings does nothing without it. The dynamic_cast in both leaves any other provider
 * alone.
 */
#include "platform/ads/AdsSystem.h"

#include "platform/ads/SimulatedAds.h"
#include "platform/core/Log.h"

namespace lp {

LP_SUBSYSTEM(AdsSystem);

void AdsSystem::on_engine_start(Engine& engine) {
    engine_ = &engine;
    if (!dynamic_cast<ads::SimulatedAds*>(&ads::current())) return;
    // The new provider starts uninitialised, so initialise() has to be called on it before it
    // shows an ad.
    auto simulated = std::make_unique<ads::SimulatedAds>();
    simulated->set_windowed(!engine.headless());
    ads::set_current(std::move(simulated));
    apply_settings();
}

void AdsSystem::apply_settings() {
    auto* simulated = dynamic_cast<ads::SimulatedAds*>(&ads::current());
    if (!simulated || !engine_) return;
    const Settings& s = engine_->settings();
    simulated->set_interstitial_ready(s.get_bool("ads.interstitial_ready", true));
    simulated->set_rewarded_ready(s.get_bool("ads.rewarded_ready", true));
    const std::string outcome = s.get_string("ads.rewarded_outcome", "watched");
    if (auto o = ads::parse_outcome(outcome)) {
        simulated->set_rewarded_outcome(*o);
    } else {
        // A misspelt outcome does not keep the previous one: each apply warns and falls back to
        // watched.
        log::warn("ads: ads.rewarded_outcome is \"{}\", not watched or skipped; using watched", outcome);
        simulated->set_rewarded_outcome(ads::Outcome::watched);
    }
}

void AdsSystem::before_frame(const Time& time) {
    if (first_frame_) {
        first_frame_ = false;
        apply_settings();
    }
    ads::current().poll(time.unscaled_delta);
}

} // namespace lp
