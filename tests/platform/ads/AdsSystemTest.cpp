#include "platform/ads/AdsSystem.h"
#include "platform/ads/SimulatedAds.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

namespace {

// The settings decide readiness and outcome; the callback comes at a later frame
// boundary, never inside the call that asked for the video.
TEST(AdsSystem, RewardedOutcomeComesFromTheSettings) {
    lp::log::set_console(false);
    struct Case {
        const char* ready;
        const char* outcome;
        bool watched;
    } cases[] = {{"true", "watched", true}, {"true", "skipped", false}, {"false", "watched", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ready) + " " + c.outcome);
        lp::Engine engine;
        // As --set does: after the engine was made, before the first frame.
        engine.settings().set_override("ads.rewarded_ready", c.ready);
        engine.settings().set_override("ads.rewarded_outcome", c.outcome);
        engine.frame(1.0f / 60);
        lp::ads::Provider& ads = lp::ads::current();
        ads.initialise();
        EXPECT_EQ(ads.rewarded_ready(), std::string(c.ready) == "true");
        std::vector<bool> seen;
        ads.show_rewarded([&](bool watched) { seen.push_back(watched); });
        EXPECT_TRUE(seen.empty());
        engine.frame(1.0f / 60);
        EXPECT_EQ(seen, std::vector<bool>{c.watched});
    }
}

TEST(AdsSystem, EachEngineStartsAFreshRunOfTheSimulatedProvider) {
    lp::log::set_console(false);
    bool called = false;
    {
        lp::Engine first;
        lp::ads::current().initialise();
        lp::ads::current().show_rewarded([&](bool) { called = true; });
    }
    lp::Engine second;
    EXPECT_FALSE(lp::ads::current().initialised());
    second.frame(1.0f / 60);
    EXPECT_FALSE(called) << "a callback of an earlier run must not reach this one";
    auto* sim = dynamic_cast<lp::ads::SimulatedAds*>(&lp::ads::current());
    ASSERT_NE(sim, nullptr);
    EXPECT_FALSE(sim->overlay().visible);
}

} // namespace
