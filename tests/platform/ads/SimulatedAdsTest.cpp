/*
 * Exercises the simulated ad provider on its own, with poll standing in for the passing of frames.
 * Headless, a rewarded request is settled at the next poll from the configured readiness and
 * outcome. Windowed, an overlay counts down and may be ended early. In both modes the rewarded
 * callback waits for poll, even when the overlay has already closed. The last test works on the
 * process-wide current provider and puts a built-in one back.
 */
#include "platform/ads/SimulatedAds.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

namespace {

using lp::ads::Outcome;
using lp::ads::OverlayKind;
using lp::ads::SimulatedAds;

// Records every callback the provider makes.
struct Calls {
    std::vector<bool> seen;
    // The callback holds a pointer to this object, so it must stay in place until the provider has
    // delivered.
    lp::ads::RewardedDone done() {
        return [this](bool watched) { seen.push_back(watched); };
    }
};

TEST(SimulatedAds, HeadlessRewardedOutcomes) {
    lp::log::set_console(false);
    struct Case {
        bool initialise;
        bool ready;
        Outcome outcome;
        bool watched;
    } cases[] = {
        {true, true, Outcome::watched, true},
        {true, true, Outcome::skipped, false},
        {true, false, Outcome::watched, false}, // no video: "not watched", still called back
        {false, true, Outcome::watched, false}, // never initialised
    };
    for (const auto& c : cases) {
        // A new provider for each case, so no readiness or pending callback carries over.
        SimulatedAds ads;
        ads.set_rewarded_ready(c.ready);
        ads.set_rewarded_outcome(c.outcome);
        if (c.initialise) ads.initialise();
        EXPECT_EQ(ads.rewarded_ready(), c.initialise && c.ready);
        Calls calls;
        ads.show_rewarded(calls.done());
        EXPECT_TRUE(calls.seen.empty()) << "only from poll";
        ads.poll(0.016f);
        EXPECT_EQ(calls.seen, std::vector<bool>{c.watched});
        // A second poll shows that a delivered callback is dropped and not repeated.
        ads.poll(0.016f);
        EXPECT_EQ(calls.seen.size(), 1u) << "exactly once";
        EXPECT_FALSE(ads.overlay().visible);
    }
}

// Refused requests are dropped, not queued: two are turned down, and after readiness returns one
// more request brings the count to exactly 1.
TEST(SimulatedAds, InterstitialNeedsInitialiseAndReadiness) {
    SimulatedAds ads;
    ads.show_interstitial();
    EXPECT_EQ(ads.interstitials_shown(), 0);
    ads.initialise();
    ads.initialise(); // a second bootstrap changes nothing
    ads.set_interstitial_ready(false);
    ads.show_interstitial();
    EXPECT_EQ(ads.interstitials_shown(), 0);
    ads.set_interstitial_ready(true);
    ads.show_interstitial();
    EXPECT_EQ(ads.interstitials_shown(), 1);
    EXPECT_FALSE(ads.overlay().visible); // headless: nothing on screen
}

TEST(SimulatedAds, WindowedInterstitialClosesAfterTwoSecondsOrOnAClick) {
    SimulatedAds ads;
    ads.set_windowed(true);
    ads.initialise();
    ads.show_interstitial();
    ASSERT_TRUE(ads.overlay().visible);
    EXPECT_EQ(ads.overlay().kind, OverlayKind::interstitial);
    // 1.5 and 0.5 are exact in binary, so the countdown from 2 s lands on 0 without rounding.
    ads.poll(1.5f);
    EXPECT_FLOAT_EQ(ads.overlay().time_left, 0.5f);
    // Ignored while one is on screen: neither the count nor the time left grows.
    ads.show_interstitial(); // one at a time
    EXPECT_EQ(ads.interstitials_shown(), 1);
    ads.poll(0.5f);
    EXPECT_FALSE(ads.overlay().visible);

    ads.show_interstitial();
    ads.poll(0.1f);
    // Closes at once with 1.9 s still to run, with no poll needed.
    ads.click();
    EXPECT_FALSE(ads.overlay().visible);
}

TEST(SimulatedAds, WindowedRewardedPlaysFiveSecondsOrEndsEarlyUnwatched) {
    SimulatedAds ads;
    ads.set_windowed(true);
    ads.initialise();
    Calls calls;
    ads.show_rewarded(calls.done());
    ASSERT_EQ(ads.overlay().kind, OverlayKind::rewarded);
    ads.click(); // a click on the video is not the close button
    // Four of the five seconds pass, so the video is still open and nothing has been reported.
    for (int i = 0; i < 4; ++i)
        ads.poll(1.0f);
    EXPECT_TRUE(calls.seen.empty());
    EXPECT_FLOAT_EQ(ads.overlay().time_left, 1.0f);
    // A second request while one plays gets "not watched" next frame.
    Calls other;
    ads.show_rewarded(other.done());
    // This one poll does two things: it ends the first video as watched and answers the refused
    // second request with false. The refusal must not disturb the video that is playing.
    ads.poll(1.0f);
    EXPECT_EQ(calls.seen, std::vector<bool>{true});
    EXPECT_EQ(other.seen, std::vector<bool>{false});
    EXPECT_FALSE(ads.overlay().visible);

    ads.show_rewarded(calls.done());
    ads.poll(2.0f);
    // Closing hides the overlay at once, 3 s early, but the "not watched" answer is held back
    // until the next poll.
    ads.close();
    EXPECT_FALSE(ads.overlay().visible);
    EXPECT_EQ(calls.seen.size(), 1u) << "only from poll";
    ads.poll(0.016f);
    EXPECT_EQ(calls.seen, (std::vector<bool>{true, false}));
}

// A request made inside a callback must wait for the next poll. If the running poll answered it
// too, a callback that keeps asking would never let poll return.
TEST(SimulatedAds, ACallbackThatAsksAgainIsAnsweredOnTheFollowingFrame) {
    SimulatedAds ads;
    ads.initialise();
    Calls calls;
    ads.show_rewarded([&](bool watched) {
        calls.seen.push_back(watched);
        ads.show_rewarded(calls.done());
    });
    ads.poll(0.016f);
    EXPECT_EQ(calls.seen.size(), 1u);
    ads.poll(0.016f);
    EXPECT_EQ(calls.seen.size(), 2u);
    ads.show_rewarded(nullptr); // no callback given: nothing to call, nothing breaks
    ads.poll(0.016f);
}

TEST(SimulatedAds, OutcomeNamesAndTheCurrentProvider) {
    EXPECT_EQ(lp::ads::parse_outcome("watched"), Outcome::watched);
    EXPECT_EQ(lp::ads::parse_outcome("skipped"), Outcome::skipped);
    // Names are case-sensitive, and an unknown one gives no value instead of a default.
    EXPECT_EQ(lp::ads::parse_outcome("Watched"), std::nullopt);

    EXPECT_NE(dynamic_cast<SimulatedAds*>(&lp::ads::current()), nullptr);
    auto mine = std::make_unique<SimulatedAds>();
    // Ownership moves to the registry below, so the raw pointer is kept just to compare addresses
    // while this provider is current.
    auto* raw = mine.get();
    lp::ads::set_current(std::move(mine));
    EXPECT_EQ(&lp::ads::current(), raw);
    lp::ads::current().initialise();
    // The current provider outlives the test, so it is put back for later tests. Not being
    // initialised proves that it is new, since the replaced one was.
    lp::ads::set_current(nullptr); // back to a fresh built-in one
    EXPECT_NE(dynamic_cast<SimulatedAds*>(&lp::ads::current()), nullptr);
    EXPECT_FALSE(lp::ads::current().initialised());
}

} // namespace
