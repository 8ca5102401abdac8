/*
 * Exercises the player's moves toward a target and the two components that pass animation events
 * on. The tests call the methods directly, as an animation would, on the bare scene of
 * CombatFixture. Frames are stepped where a component has to start up or a timer has to run out.
 */
#include "CombatFixture.h"

#include "player/KolvekDevAction.h"
#include "player/L_Animation_Event.h"

namespace {

using PlayerActions = CombatFixture;

TEST_F(PlayerActions, TheLeapStopsShortOfTheTarget) {
    player_entity->set_position({0, 0, 0});
    lp::Entity* far = engine->scene().create_entity("Far");
    far->set_position({0, 0, 5});
    // The leap ends 0.9 short of the target on the line toward it: 5 - 0.9 = 4.1.
    lp::Vec3 p = player->TargetOffset(far);
    EXPECT_NEAR(p.z, 4.1f, 1e-5);
    EXPECT_NEAR(p.x, 0, 1e-5);
    lp::Entity* near = engine->scene().create_entity("Near");
    near->set_position({0.3f, 0, 0.4f});  // 0.5 away: the player stays where it is
    EXPECT_EQ(player->TargetOffset(near), lp::Vec3(0, 0, 0));
    EXPECT_EQ(player->TargetOffset(nullptr), lp::Vec3(0, 0, 0));
}

TEST_F(PlayerActions, WithNothingInRangeLeapingTurningAndShootingDoNothing) {
    player_entity->set_position({1, 0, 2});
    // The scene holds nothing to aim at, so these calls have to cope without a target. The half
    // second afterwards gives a delayed move time to show.
    player->LoncatKeMusuh();
    player->RotasiKeMusuh();
    player->SpawnPeluru(1);
    player->SpawnAim(0);
    step(0.5f);
    EXPECT_EQ(player_entity->position(), lp::Vec3(1, 0, 2));
    EXPECT_FALSE(player->gg);
}

TEST_F(PlayerActions, TheModelForwardsItsAnimationEventsToThePlayer) {
    lp::Entity* model = engine->scene().create_entity("Model", player_entity);
    auto* action = model->add<KolvekDevAction>();
    // Kontrol is not set by hand; after one frame the component has linked itself to the player on
    // its parent entity.
    step();
    EXPECT_EQ(action->Kontrol.get(), player);
    action->CustomAnimasi("iya");
    EXPECT_TRUE(player->AnimasiCustom);
    // The word is compared with its case: "iya" switches the flag on, while "Iya" switches it off.
    action->CustomAnimasi("Iya");
    EXPECT_FALSE(player->AnimasiCustom);
    int fired = 0;
    player->Action_Event.resize(3);
    player->Action_Event[2].add_listener([&](const lp::Value&) { ++fired; });
    action->PanggilAction(2);
    action->PanggilAction(7);  // no such action: nothing
    EXPECT_EQ(fired, 1);
}

TEST_F(PlayerActions, OneEventNameFansOutAndEndsEachEntryOnItsOwnTimer) {
    auto* fan = engine->scene().create_entity("Model")->add<L_Animation_Event>();
    std::vector<std::string> seen;
    // The tag is captured by value because the listeners outlive this call; seen is shared by
    // reference, so it records one common order of events.
    auto entry = [&](const std::string& name, bool auto_end, float timer, const std::string& tag) {
        L_Animation_Event::CustomEventAnimasi e;
        e.NamaFungsi = name;
        e.IsAutoEndEvent = auto_end;
        e.TimerAktif = timer;
        e.Eventnya.add_listener([&seen, tag](const lp::Value&) { seen.push_back(tag + " on"); });
        e.EventEnd.add_listener([&seen, tag](const lp::Value&) { seen.push_back(tag + " off"); });
        return e;
    };
    fan->_Animasi = {entry("Pukul", true, 0.2f, "a"), entry("Tendang", true, 0.1f, "x"), entry("Pukul", true, 0.5f, "b"),
                     entry("Pukul", false, 0.1f, "c")};
    step();
    fan->_PlayAnimasi("Pukul");
    EXPECT_EQ(seen, (std::vector<std::string>{"a on", "b on", "c on"}));
    step(0.3f);
    EXPECT_EQ(seen.back(), "a off");
    // At 0.6 s the 0.5 s timer of b has run out too. The entry c stays on despite its 0.1 s timer,
    // since it does not end by itself.
    step(0.3f);
    EXPECT_EQ(seen, (std::vector<std::string>{"a on", "b on", "c on", "a off", "b off"}));
}

} // namespace
