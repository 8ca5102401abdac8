/*
 * Checks how damage, pick-ups, death and a retry change the player's HP, and how the bar, score
 * and money follow. Most tests fill a list of entries keyed by tag and then call touch(), which
 * makes the player look up the tag of what it met. Frames are stepped for the delayed defeat and
 * for physics. The last test plays a script through the real runner and reads a static flag
 * afterwards.
 */
#include "CombatFixture.h"

#include "core/DataPermanent.h"
#include "platform/physics/RigidBody.h"
#include "platform/runner/Runner.h"

namespace {

using Health = CombatFixture;

// An entry applies to contacts whose tag equals Nama; the fields not set here keep their defaults.
KolvekDevKontrol3D::ListDMG damage(const std::string& tag, std::int32_t dmg) {
    KolvekDevKontrol3D::ListDMG d;
    d.Nama = tag;
    d.DMGCustom = dmg;
    return d;
}

KolvekDevKontrol3D::ListPickup pickup(const std::string& tag, std::int32_t koin, std::int32_t score, std::int32_t darah) {
    KolvekDevKontrol3D::ListPickup p;
    p.Nama = tag;
    p.Koin = koin;
    p.Score = score;
    p.Darah = darah;
    return p;
}

TEST_F(Health, TheBarAndItsLabelShowHpInTheGeneralFormat) {
    EXPECT_EQ(bar_label->text, "150 / 150 HP");
    EXPECT_FLOAT_EQ(slider->max_value, 150);
    player->PlayerHP = 37.5f;
    // Writing PlayerHP does not touch the bar; this call brings the label and the slider up to
    // date.
    player->SetTextDarah();
    EXPECT_EQ(bar_label->text, "37.5 / 150 HP");
    EXPECT_FLOAT_EQ(slider->value, 37.5f);
    player->MaxHP = 180;  // an upgrade: the maximum grows, the HP stays
    player->SetMaxDarahAja();
    EXPECT_EQ(bar_label->text, "37.5 / 180 HP");
    // 37.5 + 500 is held at the maximum of 180.
    player->TambahDarah(500);
    EXPECT_EQ(bar_label->text, "180 / 180 HP");
    player->PlayerHP = 10;
    // Unlike SetMaxDarahAja above, this one also fills the HP up to the maximum.
    player->SetMaxDarah();
    EXPECT_EQ(bar_label->text, "180 / 180 HP");
}

TEST_F(Health, EveryMatchingEntryHurtsAndSwitchesTheVolumeOff) {
    player->ListKenaDamage = {damage("Api", 10), damage("Batu", 99), damage("Api", 5)};
    int hitted = 0;
    player->OnHitted.add_listener([&](const lp::Value&) { ++hitted; });
    lp::Entity* fire = touch("Api");
    // Both "Api" entries count, 150 - 10 - 5 = 135, and each raises OnHitted; the "Batu" entry
    // does not match.
    EXPECT_FLOAT_EQ(player->PlayerHP, 135);
    EXPECT_EQ(hitted, 2);
    EXPECT_FALSE(fire->active_self());
    // Without AutoHancur the volume is switched off but stays in the scene.
    EXPECT_FALSE(fire->pending_destroy());
    EXPECT_EQ(bar_label->text, "135 / 150 HP");
}

TEST_F(Health, AnInvulnerablePlayerIsNotHurtAndLeavesTheVolumeOn) {
    player->ListKenaDamage = {damage("Api", 10)};
    player->IsKebal = true;
    lp::Entity* fire = touch("Api");
    EXPECT_FLOAT_EQ(player->PlayerHP, 150);
    EXPECT_TRUE(fire->active_self());
}

TEST_F(Health, AutoHancurDestroysTheDamagingEntity) {
    auto d = damage("Ilmu", 1);
    d.AutoHancur = true;
    player->ListKenaDamage = {d};
    EXPECT_TRUE(touch("Ilmu")->pending_destroy());
    EXPECT_TRUE(player->AnimasiCustom);  // "Ilmu" knocks back without a push
}

TEST_F(Health, AFatalHitFellsThePlayerOnceAndRaisesTheDefeatASecondLater) {
    player->ListKenaDamage = {damage("Api", 400)};
    int defeats = 0;
    player->OnMeninggal.add_listener([&](const lp::Value&) { ++defeats; });
    // The flag is static and keeps its value between tests in one process, so it has to start out
    // false here.
    DataPermanent::IsPernahMati = false;
    touch("Api");
    EXPECT_FLOAT_EQ(player->PlayerHP, 0);  // not -250: the fall sets exactly 0
    EXPECT_EQ(bar_label->text, "0 / 150 HP");
    EXPECT_TRUE(player->Meninggol);
    // A fallen player loses its tag, so a search for "Player" no longer finds it until the retry
    // gives the tag back.
    EXPECT_EQ(player_entity->tag(), "Untagged");
    EXPECT_TRUE(DataPermanent::IsPernahMati);
    touch("Api");  // a second fatal hit while falling changes nothing
    EXPECT_FLOAT_EQ(player->PlayerHP, 0);
    // The checks at 0.9 s and 1.1 s lie on either side of the one-second delay; the later one
    // shows that the event does not repeat.
    step(0.9f);
    EXPECT_EQ(defeats, 0);
    step(0.2f);
    EXPECT_EQ(defeats, 1);
    step(2.0f);
    EXPECT_EQ(defeats, 1);
}

TEST_F(Health, ARetryGivesAFixedHundredAndIsNotUndoneByALateDefeat) {
    player->ListKenaDamage = {damage("Api", 400)};
    int defeats = 0;
    player->OnMeninggal.add_listener([&](const lp::Value&) { ++defeats; });
    player->MaxHP = 200;
    game->DataScore = 70;
    touch("Api");
    step(0.5f);
    // The defeat is still pending at 0.5 s. The reset has to cancel it, or it would fire during
    // the next second on a living player.
    player->v_ResetKarakter();
    step(1.0f);
    EXPECT_EQ(defeats, 0);
    EXPECT_FALSE(player->Meninggol);
    // 100 is a fixed amount and not the maximum, which is 200 here.
    EXPECT_FLOAT_EQ(player->PlayerHP, 100);
    EXPECT_EQ(bar_label->text, "100 / 200 HP");
    EXPECT_EQ(player_entity->tag(), "Player");
    EXPECT_EQ(game->DataScore, 0);
}

TEST_F(Health, PickUpsPayThroughTheGameAndHealUpToTheMaximum) {
    player->ListPickupKoin = {pickup("Koin", 3, 0, 0), pickup("Jamu", 0, 5, 40)};
    player->DoubleKoin = 1.5f;
    player->DoubleScore = 1.5f;
    touch("Koin");
    EXPECT_EQ(store->get_int("duit"), 4);  // 1.5 x 3 = 4.5, truncated
    EXPECT_EQ(money->text, "Rp. 4");
    store->set_int("duit", 50);  // a shop paid directly
    player->PlayerHP = 130;
    player->IsKebal = true;  // pick-ups work whatever the state
    player->Meninggol = true;
    lp::Entity* jamu = touch("Jamu");
    EXPECT_EQ(money->text, "Rp. 50");  // Koin 0 still refreshes the money label
    // 1.5 x 5 = 7.5, truncated like the money.
    EXPECT_EQ(game->DataScore, 7);
    // 130 + 40 would be 170, so the heal stops at 150.
    EXPECT_FLOAT_EQ(player->PlayerHP, 150);
    EXPECT_TRUE(jamu->pending_destroy());
}

TEST_F(Health, APickUpWithAParentTakesTheParentAlong) {
    auto p = pickup("Koin", 1, 0, 0);
    p.AdaParent = true;
    player->ListPickupKoin = {p};
    // The parent carries the tag as well, but the contact is with its child; AdaParent is what
    // extends the removal to the parent.
    lp::Entity* coin = engine->scene().create_entity("Koin");
    touch("Koin", coin);
    EXPECT_TRUE(coin->pending_destroy());
}

TEST_F(Health, KnockedPushesBackUnlessACustomAnimationOwnsTheCharacter) {
    auto* body = player_entity->add<lp::RigidBody>();
    // Gravity is off so that the velocity read below comes from the push alone.
    body->use_gravity = false;
    player->rb = body;
    step();
    player->AnimasiCustom = true;
    player->Knocked();
    // While AnimasiCustom is set the call adds no velocity at all.
    EXPECT_NEAR(lp::math::length(body->velocity()), 0, 1e-4);
    player->AnimasiCustom = false;
    player->Knocked();  // facing +Z: pushed toward -Z
    EXPECT_NEAR(body->velocity().z, -15, 1e-3);
}

// The whole scene: a fatal burn, the defeat panel, the retry on the arena.
TEST(HealthInGame, TheDeathScriptMarksThatThePlayerHasDied) {
    lp::log::set_console(false);
    DataPermanent::IsPernahMati = false;
    std::string script = std::string(LAMPION_SOURCE_DIR) + "/tests/play/combat_death_retry.json";
    std::vector<std::string> args{"lampion", "--headless", "--store", ":memory:", "--script", script};
    std::vector<char*> argv;
    // The pointers lead into the strings of args, which must stay alive and unchanged until main
    // returns.
    for (auto& a : args) argv.push_back(a.data());
    // The runner works in this process, so the static flag it sets can be read here; status 0
    // means the script's own checks passed.
    EXPECT_EQ(lp::runner::main(static_cast<int>(argv.size()), argv.data()), 0);
    EXPECT_TRUE(DataPermanent::IsPernahMati);
}

} // namespace
