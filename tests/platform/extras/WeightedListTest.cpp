/*
 * Checks weighted random picking, both on lists filled in code and on lists read from a scene
 * file. The Gacha behaviour gives the loader a component with two such lists, one of integers and
 * one of events. pick() returns a pointer to the chosen item, or null when no weight is positive,
 * so its result may be dereferenced only where a positive weight is known to exist.
 */
#include "platform/extras/WeightedList.h"
#include "platform/core/Fixture.h"
#include "platform/core/Log.h"
#include "platform/core/SceneEvent.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// A gacha machine as a scene file would describe it.
class Gacha : public lp::Behaviour {
public:
    lp::WeightedList<std::int32_t> prizes;
    lp::WeightedList<lp::SceneEvent> attacks;
};

} // namespace

LP_BEHAVIOUR(Gacha, Gacha) {
    // The names given here are the keys that the scene text below uses for the two lists.
    c.field<&Gacha::prizes>("prizes");
    c.field<&Gacha::attacks>("attacks");
}

namespace {

TEST(WeightedList, PicksInProportionToTheWeightsAndNeverAZeroWeight) {
    lp::WeightedList<std::int32_t> list;
    // The positive weights add up to 100, so 70, 25 and 5 are also the expected shares in percent;
    // the entries weighted 0 and -3 take no part.
    list.add(1, 70);
    list.add(2, 0);
    list.add(5, 25);
    list.add(7, -3);
    list.add(50, 5);
    // A fixed seed makes the counts repeatable, so the tolerances cannot fail by chance on some
    // runs.
    lp::Random rng(42);
    std::map<int, int> seen;
    const int n = 100000;
    for (int i = 0; i < n; ++i)
        ++seen[*list.pick(rng)];
    // count() looks without inserting, whereas seen[2] would create the entry.
    EXPECT_EQ(seen.count(2), 0u);
    EXPECT_EQ(seen.count(7), 0u);
    // Within about four standard deviations of the expected share.
    EXPECT_NEAR(seen[1] / double(n), 0.70, 0.006);
    // The standard deviation is sqrt(0.25 * 0.75 / 100000), about 0.00137, and four of them make
    // about 0.0055.
    EXPECT_NEAR(seen[5] / double(n), 0.25, 0.006);
    EXPECT_NEAR(seen[50] / double(n), 0.05, 0.003);

    // The same seed, the same picks.
    lp::Random a(7), b(7);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(*list.pick(a), *list.pick(b));
}

TEST(WeightedList, NoPositiveWeightPicksNothingAndSaysSo) {
    lp::log::set_console(false);
    lp::log::clear();
    lp::WeightedList<std::int32_t> list;
    EXPECT_EQ(list.pick(), nullptr);
    list.add(3, 0);
    list.add(4, -1);
    // Entries exist now, but none has a positive weight, so the result is the same as for the
    // empty list.
    EXPECT_EQ(list.pick(), nullptr);
    EXPECT_TRUE(lp::log::contains("nothing to pick"));
}

TEST(WeightedList, ReadFromASceneFileAsItemWeightRecords) {
    lp::log::set_console(false);
    AssetDir assets;
    assets.write("scenes/G.json", R"({"name": "G", "entities": [
        {"name": "Target", "components": [{"type": "Label"}]},
        {"name": "Machine", "components": [{"type": "Gacha",
            "prizes": [{"item": 10, "weight": 3}, {"item": 20, "weight": 1}],
            "attacks": [{"item": [{"call": "/Target.set_active", "args": [false]}], "weight": 1}]}]}]})");
    lp::Engine engine;
    lp::LoadErrors errors;
    ASSERT_TRUE(engine.load_scene_now("G", errors)) << (errors.empty() ? "" : errors.lines()[0]);
    auto* g = engine.scene().find_path("/Machine")->get<Gacha>();
    ASSERT_EQ(g->prizes.size(), 2u);
    EXPECT_EQ(g->prizes.items()[1].item, 20);
    EXPECT_FLOAT_EQ(g->prizes.items()[0].weight, 3);
    // The list has one entry of weight 1, so the pick is certain, and raising it runs the stored
    // set_active(false) on /Target.
    g->attacks.pick()->raise();
    EXPECT_FALSE(engine.scene().find_path("/Target")->active_self());

    // The misspelt weight key must make the load fail instead of quietly giving the item some
    // default weight.
    assets.write("scenes/Bad.json", R"({"name": "Bad", "entities": [
        {"name": "Machine", "components": [{"type": "Gacha", "prizes": [{"item": 1, "wieght": 2}]}]}]})");
    lp::LoadErrors bad;
    EXPECT_FALSE(engine.load_scene_now("Bad", bad));
    ASSERT_FALSE(bad.empty());
    // The message has to lead to the faulty record: list "prizes", index 0.
    EXPECT_NE(bad.lines()[0].find("/prizes/0"), std::string::npos) << bad.lines()[0];
}

} // namespace
