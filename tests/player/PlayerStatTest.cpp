/*
 * Checks the damage formula with given rolls, then the component that adds worn items to the base
 * stats and rolls for itself. The formula is a static method, so its table needs no engine. The
 * component works from TotalStatPlayer, which has to be summed again whenever the base is edited
 * by hand.
 */
#include "player/KolvekDevPlayerStat.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/util/Random.h"

#include <gtest/gtest.h>

namespace {

DataStat stat(std::int32_t atk, std::int32_t max_atk, float crit_dmg, float crit_rate) {
    return DataStat{0, atk, max_atk, crit_dmg, crit_rate, 0, ""};
}

TEST(PlayerDamage, FollowsTheRollsTable) {
    // The hit is base plus spread, and a roll at or below the rate adds the critical percentage.
    // In the second row 5 + 12 = 17, and 50 percent more is 25.5, cut to 25.
    struct Case {
        const char* what;
        DataStat s;
        std::string jenis;
        std::int32_t base, spread;
        float roll;
        std::int32_t damage;
        bool crit;
    } cases[] = {
        {"no critical", stat(10, 20, 50, 10), "ATK", 5, 12, 10.5f, 17, false},
        {"roll on the rate is critical", stat(10, 20, 50, 10), "ATK", 5, 12, 10.0f, 25, true},
        {"rate 0 still crits on a roll of exactly 0", stat(10, 20, 50, 0), "ATK", 5, 10, 0.0f, 22, true},
        {"rate 100 crits on a roll of 100", stat(10, 20, 50, 100), "ATK", 0, 10, 100.0f, 15, true},
        {"the bonus is truncated toward zero", stat(1, 1, 33, 100), "ATK", 2, 1, 50.0f, 3, true},
        {"a negative hit truncates toward zero too", stat(0, 0, 50, 100), "ATK", -5, 0, 1.0f, -7, true},
        {"other kinds deal nothing, critical or not", stat(10, 20, 50, 100), "DEF", 5, 0, 3.0f, 0, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KolvekDevPlayerStat::damage_with_rolls(c.s, c.jenis, c.base, c.spread, c.roll), c.damage) << c.what;
        // IsCrit is static and holds the outcome of the latest call, so it is read before the next
        // row runs.
        EXPECT_EQ(KolvekDevPlayerStat::IsCrit, c.crit) << c.what;
    }
}

class PlayerStat : public ::testing::Test {
protected:
    void SetUp() override {
        lp::log::set_console(false);
        ps = engine.scene().create_entity("Player")->add<KolvekDevPlayerStat>();
        ps->DataBasePlayer = stat(10, 14, 50, 0);
        ps->EquippedItem.resize(2);
        // Assigning DataBasePlayer does not update the totals; v_SetData below sums them again by
        // itself.
        ps->v_SetTotalStat();
        engine.frame(1.0f / 60);
    }
    lp::Engine engine;
    KolvekDevPlayerStat* ps = nullptr;
};

TEST_F(PlayerStat, SumsWornItemsOntoTheBase) {
    EXPECT_EQ(KolvekDevPlayerStat::instance.get(), ps);
    ps->v_SetData(1, DataStat{5, 2, 3, 10, 20, 1, "Peci"});
    EXPECT_EQ(ps->TotalStatPlayer.ATK, 12);
    EXPECT_EQ(ps->TotalStatPlayer.MaxAtk, 17);
    EXPECT_FLOAT_EQ(ps->TotalStatPlayer.CritRate, 20);
    ps->v_SetData(3, DataStat{0, 1, 0, 0, 0, 0, "Sarung"});  // a slot the scene did not list
    // Writing slot 3 grows the list from two entries to four, leaving slot 2 empty.
    EXPECT_EQ(ps->EquippedItem.size(), 4u);
    EXPECT_EQ(ps->TotalStatPlayer.ATK, 13);
    // A negative slot is ignored: its 100 ATK does not reach the total.
    ps->v_SetData(-1, DataStat{0, 100, 0, 0, 0, 0, ""});
    EXPECT_EQ(ps->TotalStatPlayer.ATK, 13);
}

TEST_F(PlayerStat, TheSpreadStaysBelowMaxAtkAndCollapsesWhenEqual) {
    // The fixed seed makes the draws repeatable; 400 of them over four possible values are ample
    // to meet both ends.
    lp::Random::game().seed(7);
    bool low = false, high = false;
    for (int i = 0; i < 400; ++i) {
        std::int32_t d = ps->v_GetDataDMG("ATK", 1);
        ASSERT_GE(d, 11);
        ASSERT_LE(d, 14);  // 1 + (10 .. 13), never the MaxAtk itself
        low |= d == 11;
        high |= d == 14;
    }
    EXPECT_TRUE(low && high);
    ps->DataBasePlayer.MaxAtk = 10;
    ps->v_SetTotalStat();
    EXPECT_EQ(ps->v_GetDataDMG("ATK", 1), 11);
    ps->DataBasePlayer.MaxAtk = 3;  // an upper end below the lower one: just ATK
    ps->v_SetTotalStat();
    EXPECT_EQ(ps->v_GetDataDMG("ATK", 1), 11);
    // A kind other than "ATK" gives 0, and the base of 1 is dropped too.
    EXPECT_EQ(ps->v_GetDataDMG("Skill", 1), 0);
}

} // namespace
