/*
 * Follows enemy attacks from the pick of a ready one through wind-up and firing to recovery. The
 * first test works on a bare group; the others use EnemyFight, where arm fills in the groups and
 * wake_with_player_at places a target and wakes the enemy, after which time is stepped and state,
 * flags and log are read. Waking leaves IsCanAttack off at first and it comes on within about 0.55
 * s, so the tests wait that long before expecting an attack. The distance of the target picks the
 * band: 1.5 is Near, 7 is Far and 9.5 is VeryFar.
 */
#include "EnemyFixture.h"

#include <map>

using EM = En_Musuh_Movement;

namespace {

DataATK attack(std::string name, float cd, std::function<void()> action = {}) {
    DataATK a;
    a.NamaATK = std::move(name);
    a.CdAttack = cd;
    lp::SceneEvent e;
    if (action) e.add_listener([action](const lp::Value&) { action(); });
    a._RandomAttack.add(e, 1);
    return a;
}

TEST(AttackGroup, AUsedAttackWaitsForItsOwnCooldown) {
    _Attack g;
    g.AttackKey = "Near";
    g.ATK = {attack("A", 3), attack("B", 5)};
    g.ATK[0].IsReadyToUse = false;  // A just fired
    // The pick is random, so it is repeated: with A cooling down, each of the 20 draws must be B.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(g.GetAtkAcak()->NamaATK, "B");
    ASSERT_TRUE(g.v_Attack());
    EXPECT_FALSE(g.IsAdakahYangReady());
    EXPECT_EQ(g.GetAtkAcak(), nullptr) << "nothing ready: no pick, never out of range";
    EXPECT_FALSE(g.v_Attack());
    // Eleven steps of 0.25 s make 2.75 s, just short of A's 3 s. The twelfth reaches 3 exactly,
    // while B still has 2 of its 5 s to go.
    for (int i = 0; i < 11; ++i)
        for (DataATK& a : g.ATK) a.tick(0.25f);
    EXPECT_FALSE(g.ATK[0].IsReadyToUse);
    for (DataATK& a : g.ATK) a.tick(0.25f);
    EXPECT_TRUE(g.ATK[0].IsReadyToUse);
    EXPECT_FLOAT_EQ(g.ATK[0].CdNow, 0);
    EXPECT_FALSE(g.ATK[1].IsReadyToUse);
}

class EnemyFight : public EnemyYard {
protected:
    // Fills one attack list only, which is the first phase; a test of another phase has to set
    // en_Attack itself.
    void arm(std::vector<_Attack> groups) {
        AttackList list;
        list._attacklist = std::move(groups);
        brain->en_Attack = {list};
    }
    // One frame runs with the player in place before the enemy is woken, since v_Active looks for
    // its target right away.
    void wake_with_player_at(lp::Vec3 p) {
        target = player_at(p);
        frames(1);
        brain->v_Active();
    }
    lp::Entity* target = nullptr;
};

TEST_F(EnemyFight, ABandThatMayNotAttackRetriesEveryFrameAndLogsIt) {
    brain->ATK_CanNear = false;
    int fired = 0;
    _Attack g;
    g.AttackKey = "Near";
    g.ATK = {attack("Tinju", 1, [&] { ++fired; })};
    arm({g});
    wake_with_player_at({0, 0, 1.5f});
    seconds(0.6f);
    // Clearing the log once attacks are allowed makes the count exact: 5 frames must give 5 lines.
    lp::log::clear();
    frames(5);
    int lines = 0;
    for (const auto& l : lp::log::lines()) lines += l.find("Coba Mau Attack : Near") != std::string::npos;
    EXPECT_EQ(lines, 5);
    seconds(1.5f);
    EXPECT_EQ(fired, 0);
    EXPECT_FALSE(brain->IsAttack);
}

TEST_F(EnemyFight, TwoReadyGroupsOfTheBandBothWindUpAndFire) {
    std::map<std::string, int> fired;
    _Attack a, b;
    a.AttackKey = b.AttackKey = "Far";
    a.ATK = {attack("Lempar", 10, [&] { ++fired["a"]; })};
    b.ATK = {attack("Tendang", 10, [&] { ++fired["b"]; })};
    _Attack near;
    near.AttackKey = "Near";
    near.ATK = {attack("Tinju", 10, [&] { ++fired["near"]; })};
    arm({a, near, b});
    int pre = 0;
    brain->OnEvent.OnPreAttack.add_listener([&](const lp::Value&) { ++pre; });
    // Without chasing, the enemy stays 7 away, so the band remains Far through the whole wind-up.
    brain->isCanChase = false;
    wake_with_player_at({0, 0, 7});
    seconds(0.55f);
    EXPECT_TRUE(brain->IsAttack);
    EXPECT_EQ(brain->state, EM::State::Idle) << "winding up";
    // The event is raised once for each group that winds up, so the two Far groups give 2 and the
    // Near one adds nothing.
    EXPECT_EQ(pre, 2);
    seconds(1.0f);
    EXPECT_EQ(fired["a"], 1);
    EXPECT_EQ(fired["b"], 1);
    EXPECT_EQ(fired["near"], 0);
    EXPECT_TRUE(lp::log::contains("Serang : Lempar"));
    EXPECT_TRUE(lp::log::contains("Serang : Tendang"));
}

TEST_F(EnemyFight, TheNearBuiltInSlidesToJustShortOfTheTarget) {
    wake_with_player_at({0, 0, 3});
    brain->IsCanAttack = false;
    seconds(0.6f);
    // The flag came on during the wait, so it is cleared again to keep the enemy from starting an
    // attack of its own before the built-in one is called.
    brain->IsCanAttack = false;
    const lp::Vec3 start = root->position();
    brain->v_CustomAttack(-1);
    EXPECT_EQ(brain->state, EM::State::Custom);
    EXPECT_TRUE(brain->IsAttack);
    EXPECT_TRUE(brain->IsCDAttack);
    frames(1);
    EXPECT_EQ(brain->state, EM::State::Attack);
    seconds(0.6f);
    const lp::Vec3 at = root->position();
    // Multiplying by (1, 0, 1) drops the height, so only the distance along the ground is compared
    // with 0.9.
    EXPECT_NEAR(glm::distance(at * lp::Vec3(1, 0, 1), target->position() * lp::Vec3(1, 0, 1)), 0.9f, 0.15f)
        << "from " << start.z;
    // No clip plays: the attack lasts 1 s after its fade, then the recovery runs.
    seconds(0.6f);
    EXPECT_EQ(brain->state, EM::State::Chase);
}

TEST_F(EnemyFight, AnUnknownBuiltInLeavesTheEnemyToTheWatchdog) {
    wake_with_player_at({0, 0, 7});
    seconds(0.6f);
    brain->IsCanAttack = false;
    brain->v_CustomAttack(-7);
    frames(1);
    EXPECT_EQ(brain->state, EM::State::Custom);
    EXPECT_TRUE(brain->IsAttack);
    brain->IsCanAttack = true;
    // One frame and 6.8 s stay just under the 7 second limit; the 0.4 s that follow pass it.
    seconds(6.8f);
    EXPECT_TRUE(brain->IsAttack);
    seconds(0.4f);
    EXPECT_FALSE(brain->IsAttack) << "freed after 7 seconds";
}

TEST_F(EnemyFight, StrafeRecoveryAfterANearAttackStepsThenStandsThenChases) {
    brain->IsStrafeAfterAttack = true;
    wake_with_player_at({0, 0, 1.5f});
    brain->IsCanAttack = false;
    seconds(0.6f);
    brain->IsCanAttack = false;
    frames(1);
    ASSERT_EQ(brain->stateRange, EM::StateRange::Near);
    brain->v_Idling();
    EXPECT_EQ(brain->state, EM::State::Strafe);
    EXPECT_FLOAT_EQ(nav->angular_speed, 0);
    seconds(1.7f);  // 0.1 s + at most 1.5 s of stepping
    EXPECT_EQ(brain->state, EM::State::Idle);
    EXPECT_FLOAT_EQ(nav->angular_speed, 360);
    // Standing still counts as part of the attack: the flag falls only when the recovery ends in
    // Chase.
    EXPECT_TRUE(brain->IsAttack);
    seconds(2.0f);
    EXPECT_EQ(brain->state, EM::State::Chase);
    EXPECT_FALSE(brain->IsAttack);
}

TEST_F(EnemyFight, AKnockUpDuringTheWindUpDropsTheAttack) {
    int fired = 0;
    _Attack g;
    g.AttackKey = "Far";
    g.ATK = {attack("Lempar", 10, [&] { ++fired; })};
    arm({g});
    brain->isCanChase = false;
    wake_with_player_at({0, 0, 7});
    seconds(0.6f);
    ASSERT_TRUE(brain->IsAttack);
    brain->v_KnockUp();
    EXPECT_FALSE(nav->enabled());
    EXPECT_EQ(brain->state, EM::State::Custom);
    EXPECT_TRUE(brain->IsAirborne);
    // An attack left alone would have fired within this time, so a count of 0 shows that the
    // knock-up dropped it.
    seconds(1.5f);
    EXPECT_EQ(fired, 0);
    brain->v_ResetKnock();
    EXPECT_TRUE(nav->enabled());
    EXPECT_FALSE(brain->IsCDAttack);
    EXPECT_EQ(brain->state, EM::State::Idle);
    seconds(0.25f);
    EXPECT_EQ(brain->state, EM::State::Idle) << "wound up again at once: the pause flag was cleared";
    EXPECT_TRUE(brain->IsCanAttack);
    EXPECT_TRUE(brain->IsAttack);
}

TEST_F(EnemyFight, OnlyTheCurrentPhaseCoolsDown) {
    _Attack g;
    g.AttackKey = "VeryFar";
    g.ATK = {attack("X", 1)};
    g.ATK[0].IsReadyToUse = false;
    AttackList begin, mid;
    begin._attacklist = {g};
    // Both phases hold their own copy of the group, so their ready flags are independent. After
    // 1.2 s against a 1 s cooldown, only the copy in Mid may be ready.
    mid._attacklist = {g};
    brain->en_Attack = {begin, mid};
    brain->Phase = EM::PhaseMode::Mid;
    wake_with_player_at({0, 0, 9.5f});
    seconds(1.2f);
    EXPECT_FALSE(brain->en_Attack[0]._attacklist[0].ATK[0].IsReadyToUse);
    EXPECT_TRUE(brain->en_Attack[1]._attacklist[0].ATK[0].IsReadyToUse);
}

} // namespace
