/*
 * Drives an enemy's hit receiver through fixed hits, trigger contacts and direct calls, then
 * checks health, knock, launch, reward and removal. SetUp extends the yard with a rigid body, a
 * damage table and one launch rule. A test creates a hitter whose tag picks a table row and whose
 * AttackType carries its side, and passes it to the receiver. Most results are read straight after
 * the call; frames are run where a time window or a deferred removal is under test.
 */
#include "EnemyFixture.h"

#include "core/GameSystem.h"
#include "enemies/AttackType.h"
#include "player/KolvekDevPlayerStat.h"

namespace {

class EnemyHits : public EnemyYard {
protected:
    void SetUp() override {
        EnemyYard::SetUp();
        body = root->add<lp::RigidBody>();
        // Gravity off keeps falling out of the velocities that the tests compare to within 1e-3.
        body->use_gravity = false;
        dmg->rb = body;
        table = std::make_shared<DataDmg>();
        table->DamageFixed.push_back(row("Pukul", 5, true, 1.5f));
        auto knock = row("Tendang", 7);
        knock.Knock = true;
        knock.CustomKnock = -4;
        // push_back stores a copy, so a row must have its flags set before it goes into the table.
        table->DamageFixed.push_back(knock);
        auto stone = row("Peluru", 9);
        stone.ObjectAutoHancur = true;
        table->DamageFixed.push_back(stone);
        auto fire = row("Api", 3);
        fire.WaktuOvertime = 0.09f;
        table->DamageOverTime.push_back(fire);
        dmg->SistemDamage = lp::Asset<DataDmg>("test", table);
        En_Dmg_Control::AirboneSet launch;
        launch.AtkName = "Pukul";
        launch.ForceY = 6;
        // The listener is added before the rule is copied into AirborneSystem, and the launch test
        // relies on the copy still reaching this counter.
        launch.OnStartBone.add_listener([this](const lp::Value&) { ++launches; });
        dmg->AirborneSystem.push_back(launch);
    }
    static DataDmg::DataDmgs row(std::string tag, int dmg, bool stats = false, float mult = 1) {
        DataDmg::DataDmgs r;
        r.NamaTag = std::move(tag);
        r.CustomDmg = dmg;
        r.IsTambahDmgStatus = stats;
        r.DmgMultiplier = mult;
        return r;
    }
    // The tag must equal a row's NamaTag for the hit to find its damage. The default place is
    // above and in front of the enemy, so a test that checks the knock direction passes its own.
    lp::Entity* hitter(const std::string& tag, DataGroup side, lp::Vec3 at = {0, 1, 1}) {
        lp::Entity* e = scene().create_entity(tag);
        e->set_tag(tag);
        e->set_position(at);
        e->add<AttackType>()->TipeAtk = side;
        return e;
    }
    // Base values go in before v_SetTotalStat, which works out the totals from them. The first
    // test leaves room for a roll of ATK alone out of the range ATK to ATK + 1: with 8, a roll of
    // 9 would give (5 + 9) * 1.5 = 21 instead of 19.
    KolvekDevPlayerStat* stats(int atk, float crit_rate) {
        lp::Entity* e = scene().create_entity("Stat");
        auto* s = e->add<KolvekDevPlayerStat>();
        s->DataBasePlayer.ATK = atk;
        s->DataBasePlayer.MaxAtk = atk + 1;
        s->DataBasePlayer.CritRate = crit_rate;
        s->v_SetTotalStat();
        return s;
    }
    lp::RigidBody* body = nullptr;
    std::shared_ptr<DataDmg> table;
    int launches = 0;
};

// The row's multiplier comes after the stats are added: 13 * 1.5 = 19.5, cut to 19, which leaves
// 81 health. A crit rate of 0 keeps a critical hit from changing the sum.
TEST_F(EnemyHits, APlayerHitIsRolledByTheStatsAndScaledDownToAWholeNumber) {
    stats(8, 0);  // rolls 5 + 8 = 13
    dmg->take_fixed_hit(*hitter("Pukul", DataGroup::Player));
    EXPECT_EQ(dmg->Darah, 100 - 19);
    EXPECT_TRUE(lp::log::contains("Trigger Nih : Pukul"));
    EXPECT_FALSE(KolvekDevPlayerStat::IsCrit);
}

TEST_F(EnemyHits, AHitOfTheEnemysOwnSideHurtsNotButStillPushesAndCounts) {
    int hits = 0;
    dmg->OnTerkenaHit.add_listener([&](const lp::Value&) { ++hits; });
    dmg->GroupDMG = DataGroup::Enemy1;
    // The hitter stands level with the enemy at distance 2, yet the saved z is 1, so a unit
    // direction toward the hitter is stored. Times the knock of -4 it gives a velocity of z -4.
    dmg->take_fixed_hit(*hitter("Tendang", DataGroup::Enemy1, {0, 0, 2}));
    EXPECT_EQ(dmg->Darah, 100);
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(dmg->HitCount, 1);
    EXPECT_NEAR(dmg->SavePosTarget.z, 1, 1e-4f);
    EXPECT_NEAR(body->velocity().z, -4, 1e-3f) << "a negative knock pushes away from the hitter";
}

// The two hits before the long gap are forgotten, so the launch needs three new ones. Those span 2
// s in total, longer than the 1.5 s window, so the window must run from the latest hit and not
// from the first. A hit costs (5 + 1) * 1.5 = 9, so six of them leave 46 health and death never
// interferes.
TEST_F(EnemyHits, ThreeQuickHitsLaunchAndAGapOfOneAndAHalfSecondsRestartsTheCount) {
    stats(1, 0);
    lp::Entity* fist = hitter("Pukul", DataGroup::Player);
    dmg->take_fixed_hit(*fist);
    seconds(1.0f);
    dmg->take_fixed_hit(*fist);
    seconds(1.55f);
    EXPECT_EQ(dmg->HitCount, 0) << "the window ran out";
    dmg->take_fixed_hit(*fist);
    EXPECT_EQ(launches, 0);
    seconds(1.0f);
    dmg->take_fixed_hit(*fist);
    seconds(1.0f);
    dmg->take_fixed_hit(*fist);
    EXPECT_EQ(launches, 1);
    EXPECT_TRUE(dmg->IsAirBorne);
    EXPECT_NEAR(body->velocity().y, 6, 1e-3f);
    const int darah = dmg->Darah;
    dmg->take_fixed_hit(*fist);
    EXPECT_LT(dmg->Darah, darah) << "hits still hurt while launched";
    EXPECT_EQ(dmg->HitCount, 0) << "but do not count";
}

TEST_F(EnemyHits, TheExitEventComesExitTimeAfterTheLaunch) {
    int ended = 0;
    auto& rule = dmg->AirborneSystem[0];
    // With a target of 1 the single direct call below launches, without a hitter or damage. The
    // checks then fall at 0.4 s and 0.6 s, on either side of the 0.5 s exit time.
    rule.AirboneAtkTarget = 1;
    rule.HasExitEvent = true;
    rule.ExitTime = 0.5f;
    rule.OnEndBone.add_listener([&](const lp::Value&) { ++ended; });
    dmg->v_AirBorne("Pukul");
    seconds(0.4f);
    EXPECT_EQ(ended, 0);
    seconds(0.2f);
    EXPECT_EQ(ended, 1);
}

TEST_F(EnemyHits, AProjectileIsDestroyedOnItsFirstEnemy) {
    lp::Entity* stone = hitter("Peluru", DataGroup::Player);
    dmg->take_fixed_hit(*stone);
    EXPECT_EQ(dmg->Darah, 91);
    // Removal is deferred, so the pointer can still be asked here, before another frame runs.
    EXPECT_TRUE(stone->pending_destroy());
}

TEST_F(EnemyHits, OverTimeDamageComesAtItsInterval) {
    lp::Entity* fire = hitter("Api", DataGroup::Npc);
    lp::Contact c;
    c.other = fire;
    // No frame runs, so time advances by the contact calls themselves. Four calls must stay below
    // the 0.09 s interval and five must reach it, which a step of 0.02 s meets: 0.08, then 0.10.
    for (int i = 0; i < 4; ++i) dmg->on_trigger_stay(c);
    EXPECT_EQ(dmg->Darah, 100);
    dmg->on_trigger_stay(c);
    EXPECT_EQ(dmg->Darah, 97);
    EXPECT_EQ(dmg->HitCount, 0);
}

// Both stones land in the same frame, while the dead enemy still exists, so the second must not
// pay or raise the events again. The receiver is read before the frame runs, because that frame
// destroys the root and the receiver with it.
TEST_F(EnemyHits, TheLethalHitPaysOnceAndRemovesTheWholeEnemy) {
    lp::Entity* gs = scene().create_entity("GameSystem");
    gs->add<GameSystem>();
    std::vector<std::string> order;
    dmg->OnDarahHabis.add_listener([&](const lp::Value&) { order.push_back("habis"); });
    dmg->OnMati.add_listener([&](const lp::Value&) { order.push_back("mati"); });
    dmg->DataScore = 100;
    dmg->DataMusuhKoin = 2;
    dmg->Darah = 5;
    lp::Ref<lp::Entity> whole = root;
    lp::Entity* stone = hitter("Peluru", DataGroup::Player);
    lp::Entity* stone2 = hitter("Peluru", DataGroup::Player);
    dmg->take_fixed_hit(*stone);
    dmg->take_fixed_hit(*stone2);
    EXPECT_EQ(order, (std::vector<std::string>{"habis", "mati"}));
    EXPECT_EQ(GameSystem::instance->DataScore, 100);
    EXPECT_EQ(GameSystem::instance->DataDuitMusuh, 2);
    EXPECT_EQ(dmg->tag(), "Untagged");
    frames(1);
    EXPECT_FALSE(whole);
}

// With no parent to remove, the receiver's own entity goes. The yard's enemy stays as proof that
// nothing else is taken along.
TEST_F(EnemyHits, AReceiverWithoutAParentRemovesOnlyItself) {
    lp::Entity* lone = scene().create_entity("Sendiri");
    auto* d = lone->add<En_Dmg_Control>();
    d->Darah = 0;
    lp::Ref<lp::Entity> keep = root;
    lp::Ref<lp::Entity> self = lone;
    d->CheckDarah();
    frames(1);
    EXPECT_TRUE(keep);
    EXPECT_FALSE(self);
}

} // namespace
