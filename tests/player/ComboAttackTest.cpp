/*
 * Checks the timing of attack chains and which button presses are accepted. A press goes through
 * the player's Btn_Attack to Action[0], whose listener calls v_ATK on the combo, and step() then
 * moves its timers. The expected times come from three numbers: a continue point at 0.3 s,
 * AddTimeATK of 0.1 s and DelayExit of 0.4 s. A next hit is thus accepted from 0.4 s, and an
 * unfinished chain lapses at 0.7 s.
 */
#include "CombatFixture.h"

#include "player/KolvekDevComboAttack.h"

namespace {

// Adds the combo to the fixture's player and wires both directions, button to combo and combo to
// player; hits counts the EventATK calls of the first attack type alone.
class ComboAttack : public CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        combo = player_entity->add<KolvekDevComboAttack>();
        // Bare hands: three hits whose continue points lie 0.3 s in; a one-hit chain.
        KolvekDevComboAttack::TypeATK bare{"Tangan Kosong", 0.4f, 0.1f, {}, {}};
        for (int i = 0; i < 3; ++i) bare.AnimATK.push_back({"", "Attack" + std::to_string(i + 1), 0.6f, 1.0f, 0.5f});
        // Twice the speed and no exit fraction give the same continue point as the bare hands: 0.6
        // / 2 = 0.3 s.
        KolvekDevComboAttack::TypeATK single{"Sekali", 0.4f, 0.1f, {{"", "Attack1", 0.6f, 2.0f, 0.0f}}, {}};
        combo->AttackType = {bare, single};
        combo->AttackType[0].EventATK.add_listener([this](const lp::Value&) { ++hits; });
        player->AttackSystem = combo;
        player->Action.resize(1);
        player->Action[0].add_listener([this](const lp::Value&) { combo->v_ATK(); });
        step();
    }
    void press() { player->Btn_Attack(0); }
    KolvekDevComboAttack* combo = nullptr;
    int hits = 0;
};

TEST(ComboContinueTime, IsTheHitLengthAtItsSpeedLessTheExitFraction) {
    // The second row by hand: 0.45 / 1.2 = 0.375 s, of which 75 percent is 0.28125 s.
    struct Case {
        float total, speed, exit, expected;
    } cases[] = {
        {0.6f, 1.0f, 0.5f, 0.3f},
        {0.45f, 1.2f, 0.25f, 0.28125f},
        {1.0f, 2.0f, 0.0f, 0.5f},
        {1.0f, 0.0f, 0.5f, 0.5f},  // no speed: played at normal speed rather than never continuing
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(KolvekDevComboAttack::continue_time({"", "", c.total, c.speed, c.exit}), c.expected);
}

TEST_F(ComboAttack, APressInsideTheWindowPlaysTheNextHitAndWaitingRestarts) {
    press();
    EXPECT_TRUE(combo->IsATK);
    EXPECT_EQ(combo->CountATK, 0);
    // An accepted press takes hold of the character through both flags, and they drop again once
    // the window opens.
    EXPECT_TRUE(player->AnimasiCustom && player->IsAttack);
    step(0.2f);
    press();  // before the continue point plus AddTimeATK: nothing
    EXPECT_EQ(combo->CountATK, 0);
    step(0.25f);  // 0.45 s: the window is open, the player may move again
    EXPECT_TRUE(combo->CanATK);
    EXPECT_FALSE(player->AnimasiCustom || player->IsAttack);
    press();
    EXPECT_EQ(combo->CountATK, 1);
    // Two and not three: the press at 0.2 s raised no event.
    EXPECT_EQ(hits, 2);
    // The timer starts anew with each hit, so the window opens 0.4 s after the second press.
    step(0.45f);
    EXPECT_TRUE(combo->CanATK);
    step(0.35f);  // past continue point + DelayExit (0.7 s) with no press
    EXPECT_FALSE(combo->IsATK);
    press();
    EXPECT_EQ(combo->CountATK, 0);
}

TEST_F(ComboAttack, TheLastHitEndsTheChainHalfADelayExitAfterItsContinuePoint) {
    for (int i = 0; i < 3; ++i) {
        press();
        // 0.45 s falls between the window's opening at 0.4 s and the lapse at 0.7 s, so the next
        // press carries the chain on.
        step(0.45f);
    }
    EXPECT_EQ(combo->CountATK, 2);
    EXPECT_TRUE(combo->IsATK);  // 0.45 s into the last hit: 0.3 + 0.2 not reached
    // 0.55 s is past 0.3 plus half of the 0.4 s DelayExit.
    step(0.1f);
    EXPECT_FALSE(combo->IsATK);
    EXPECT_TRUE(combo->CanATK);
}

TEST_F(ComboAttack, AOneHitChainEndsHalfADelayExitAfterItsContinuePoint) {
    player->IDSenjata = 1;
    // The combo takes over the player's weapon number during a frame, so a press before this step
    // would still use the old chain.
    step();
    EXPECT_EQ(combo->IdTypeAttack, 1);
    press();
    EXPECT_FLOAT_EQ(combo->SaveTimeContinue, 0.3f);
    step(0.45f);
    EXPECT_TRUE(combo->IsATK);
    step(0.1f);
    EXPECT_FALSE(combo->IsATK);
}

TEST_F(ComboAttack, PressesDuringACustomAnimationOrWhileDeadAreIgnored) {
    player->AnimasiCustom = true;  // a jump or a running attack owns the character
    press();
    // Called directly as well, since Btn_Attack may turn the press away before v_ATK gets to check
    // anything.
    combo->v_ATK();
    EXPECT_FALSE(combo->IsATK);
    player->AnimasiCustom = false;
    player->Meninggol = true;
    press();
    EXPECT_FALSE(combo->IsATK);
}

TEST_F(ComboAttack, TheAttackButtonWhileRunningFiresTheRunningAttack) {
    int running = 0, chain = 0;
    // Growing the list keeps the combo's listener in slot 0; slot 4 is the one fired while
    // running.
    player->Action.resize(5);
    player->Action[0].add_listener([&](const lp::Value&) { ++chain; });
    player->Action[4].add_listener([&](const lp::Value&) { ++running; });
    player->LagiLari = true;
    press();
    EXPECT_EQ(running, 1);
    EXPECT_EQ(chain, 0);
    // The running attack uses up the running flag, which is why the next press reaches slot 0.
    EXPECT_FALSE(player->LagiLari);
    press();
    EXPECT_EQ(chain, 1);
}

TEST_F(ComboAttack, ASkillButtonKeepsIsAttackUntilTheComboClearsIt) {
    player->Action.resize(4);
    int skill = 0;
    player->Action[2].add_listener([&](const lp::Value&) { ++skill; });
    player->Btn_Attack(2);
    EXPECT_EQ(skill, 1);
    EXPECT_TRUE(player->AnimasiCustom && player->IsAttack);
    player->Btn_Attack(2);  // the skill still owns the character
    EXPECT_EQ(skill, 1);
    player->AnimasiCustom = false;  // its animation ended
    // Time alone does not clear IsAttack here, because no chain is running that could end.
    step(1.0f);
    EXPECT_TRUE(player->IsAttack);
    combo->v_ResetTimeAttack();
    EXPECT_FALSE(player->IsAttack);
}

} // namespace
