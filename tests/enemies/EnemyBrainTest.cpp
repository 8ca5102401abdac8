/*
 * Checks how the enemy picks a target, sorts its distance into bands, chases, circles, patrols,
 * resets and lands. Tests that need a target place it, run a frame and only then wake the enemy or
 * ask for the target. Waking sets the state at once, but the band, the agent's speed and the loss
 * of a target show only after further frames, so the number of frames matters. Timed behaviour is
 * checked on both sides of its limit, such as 0.9 s and 1.1 s for a delay of one second.
 */
#include "EnemyFixture.h"

#include <cmath>
#include <set>

using EM = En_Musuh_Movement;

namespace {

TEST(EnemyBands, LimitsTwoFiveNine) {
    const std::vector<float> L{2, 5, 9};
    struct Case {
        float d;
        EM::StateRange band;
    };
    // The near limit belongs to its own band, so 2 is still Near, while 9 already counts as
    // VeryFar.
    for (Case c : {Case{0, EM::StateRange::Near}, Case{2, EM::StateRange::Near}, Case{4.9f, EM::StateRange::Med},
                   Case{5, EM::StateRange::VeryFar}, Case{7, EM::StateRange::Far}, Case{9, EM::StateRange::VeryFar},
                   Case{30, EM::StateRange::VeryFar}})
        EXPECT_EQ(EM::band_for(c.d, L), c.band) << "distance " << c.d;
    EXPECT_EQ(EM::band_for(1, {2, 5}), EM::StateRange::VeryFar) << "too few limits never crash";
}

TEST_F(EnemyYard, WakesOnTheNearestDetectionAndSortsItsDistance) {
    player_at({0, 0, 7});
    player_at({0, 0, 9.5f});
    frames(1);
    brain->v_Active();
    EXPECT_TRUE(lp::log::contains("Mush Aktif"));
    ASSERT_TRUE(brain->Pos_Target);
    EXPECT_FLOAT_EQ(brain->Pos_Target->position().z, 7);
    EXPECT_EQ(brain->state, EM::State::Chase);
    EXPECT_FALSE(brain->IsCanAttack);
    frames(1);
    // The band is sorted on the frame after waking: 7 lies between the limits 5 and 9, which makes
    // it Far.
    EXPECT_EQ(brain->stateRange, EM::StateRange::Far);
    seconds(0.55f);
    EXPECT_TRUE(brain->IsCanAttack);
    EXPECT_GT(nav->speed, 0) << "a far target is chased";
}

TEST_F(EnemyYard, WakingWithNothingInSightResetsInPlaceOnTheNextFrame) {
    nav->warp({3, 0, 3});
    frames(1);
    dmg->Darah = 40;
    brain->v_Active();
    EXPECT_TRUE(brain->IsActive);
    frames(2);
    EXPECT_FALSE(brain->IsActive);
    EXPECT_FALSE(brain->IsPatrol);
    EXPECT_EQ(dmg->Darah, 100);
    // This reset heals and puts the enemy to sleep where it stands, at x = 3, and does not start a
    // patrol.
    EXPECT_NEAR(root->position().x, 3, 0.05f);
}

TEST_F(EnemyYard, LosingTheTargetResetsInPlace) {
    lp::Entity* p = player_at({0, 0, 7});
    frames(1);
    brain->v_Active();
    seconds(0.3f);
    p->destroy();
    frames(2);
    EXPECT_FALSE(brain->IsActive);
    EXPECT_FALSE(brain->Pos_Target);
}

TEST_F(EnemyYard, ResetSendsAnAwakeEnemyHomeAndLeavesASleepingOneAlone) {
    brain->v_Reset();
    EXPECT_FALSE(brain->IsPatrol) << "asleep: nothing happens";
    player_at({0, 0, 7});
    frames(1);
    brain->v_Active();
    root->set_position({4, 0, 4});
    dmg->Darah = 10;
    brain->v_Reset();
    // Unlike the reset after losing a target, v_Reset moves the enemy back to Pos_Save and starts
    // its patrol.
    EXPECT_NEAR(glm::distance(root->position(), brain->Pos_Save), 0, 1e-4f);
    EXPECT_EQ(dmg->Darah, 100);
    EXPECT_FALSE(brain->IsActive);
    EXPECT_TRUE(brain->IsPatrol);
    EXPECT_EQ(brain->state, EM::State::Idle);
}

TEST_F(EnemyYard, CirclingStartsWithOneSecondOfStandingThenOrbitsAtRadiusThree) {
    lp::Entity* p = player_at({0, 0, 3});
    frames(1);
    brain->v_Active();
    brain->IsCanAttack = false;
    // IsCanAttack comes on again by itself after waking, so the bands are barred as well;
    // otherwise an attack could break into the circling.
    brain->ATK_CanNear = brain->ATK_CanMed = brain->ATK_CanFar = false;
    seconds(0.9f);
    EXPECT_FLOAT_EQ(nav->speed, 0) << "standing inside the circling range";
    seconds(0.3f);
    EXPECT_FLOAT_EQ(nav->speed, brain->En_Strafe_Radial);
    // The agent is sent to a point 3 away from the target, measured along the ground, not to the
    // target itself.
    EXPECT_NEAR(glm::distance(nav->destination() * lp::Vec3(1, 0, 1), p->position() * lp::Vec3(1, 0, 1)), 3, 0.1f);
    // Out of the range and back: the second of standing starts again.
    p->set_position({0, 0, 8});
    frames(2);
    EXPECT_FLOAT_EQ(brain->DataGerakKiriKanan, 0);
}

TEST_F(EnemyYard, DirectionToTheTargetGoesToArahnya) {
    lp::Entity* p = player_at({0, 0, 5});
    frames(1);
    brain->v_Active();
    brain->IsFacePlayer = false;
    brain->IsCanAttack = false;
    brain->isCanChase = false;  // stands still, so only the target moves
    struct Case {
        lp::Vec3 at;
        float arah;
    };
    // The enemy looks along +z, so a target straight ahead gives 0, one towards +x gives -1 and
    // one towards -x gives 1.
    for (Case c : {Case{{0, 0, 5}, 0}, Case{{5, 0, 0}, -1}, Case{{-5, 0, 0}, 1}}) {
        p->set_position(c.at);
        root->set_position({0, 0, 0});
        root->set_rotation(lp::Quat(1, 0, 0, 0));
        brain->state = EM::State::None;
        frames(1);
        // The first frame starts from None and may have turned the enemy, so flag and rotation are
        // put back and the measured frame begins facing +z.
        brain->IsFacePlayer = false;
        root->set_rotation(lp::Quat(1, 0, 0, 0));
        frames(1);
        EXPECT_NEAR(brain->RadKePlayer, c.arah, 0.05f) << c.at.x << "," << c.at.z;
    }
}

TEST_F(EnemyYard, AliasesResolveToOneOfTheirStatesAndRaiseTheirActions) {
    int raised = 0;
    EM::_anim a;
    a.AnimKey = "Attack_Near";
    a.AnimName = {"Attack1", "Attack3"};
    a.Action.add_listener([&](const lp::Value&) { ++raised; });
    brain->AnimationName.AnimName.push_back(a);
    std::set<std::string> seen;
    // With 64 random picks it is all but certain that both names turn up.
    for (int i = 0; i < 64; ++i) seen.insert(brain->v_AnimSet("Attack_Near"));
    EXPECT_EQ(seen, (std::set<std::string>{"Attack1", "Attack3"}));
    // The actions are raised on each lookup, so calling v_AnimSet just to read a name has side
    // effects. An unknown key gives an empty string and raises nothing.
    EXPECT_EQ(raised, 64);
    EXPECT_EQ(brain->v_AnimSet("Chase"), "");
    EXPECT_EQ(raised, 64);
}

TEST_F(EnemyYard, PatrolStandsThenWalksToAPointInsideTheArea) {
    brain->Pos_Distance_Area = {4, 0, 2};
    brain->v_Patrol();
    EXPECT_TRUE(brain->IsPatrol);
    EXPECT_EQ(brain->state, EM::State::Idle);
    seconds(0.9f);
    EXPECT_EQ(brain->state, EM::State::Idle);
    // The standing time is over somewhere between 0.9 and 2.1 s after the start, so only these two
    // ends are checked.
    seconds(1.2f);
    EXPECT_EQ(brain->state, EM::State::Patrol);
    // The area is checked as a reach to either side of the origin: up to 4 in x and up to 2 in z.
    EXPECT_LE(std::abs(brain->Pos_Target_Point.x), 4.0f);
    EXPECT_LE(std::abs(brain->Pos_Target_Point.z), 2.0f);
    frames(1);
    EXPECT_FLOAT_EQ(nav->speed, brain->En_spd_move);
}

TEST_F(EnemyYard, AThrownEnemyLooksForGroundOnlyAfterOneSecond) {
    // Only the flag is set and the enemy is not lifted, so nothing but the delay keeps it from
    // landing at 0.9 s.
    brain->IsAirborne = true;
    seconds(0.9f);
    EXPECT_TRUE(brain->IsAirborne);
    EXPECT_FALSE(lp::log::contains("tersentuh Tanah"));
    seconds(0.2f);
    EXPECT_FALSE(brain->IsAirborne);
    EXPECT_TRUE(lp::log::contains("tersentuh Tanah"));
    EXPECT_FLOAT_EQ(brain->AirborneTime, 0);
}

TEST_F(EnemyYard, APositionOffTheTargetLiesStraightAwayFromIt) {
    player_at({0, 0, 4});
    frames(1);
    brain->v_GetTarget();
    lp::Vec3 back = brain->v_GetPosFromPlayer(2);
    // The 2 is counted from the enemy's own place, not from the player's: from z = 0, away from
    // the target at 4, gives -2.
    EXPECT_NEAR(back.z, -2, 1e-4f);
    lp::Vec3 near = brain->TargetOffset(brain->Pos_Target);
    EXPECT_NEAR(near.z, 4 - 0.9f, 1e-4f);
    root->set_position({0, 0, 3.5f});
    // At 3.5 the gap is 0.5, already under the stand-off, so the enemy must not be pushed back to
    // 3.1.
    EXPECT_NEAR(brain->TargetOffset(brain->Pos_Target).z, 3.5f, 1e-4f) << "closer than 0.9: stays";
}

} // namespace
