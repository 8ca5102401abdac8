/*
 * Loads one small scene and checks that damage numbers, screen effects and a UI particle burst
 * play out over simulated frames. The fixture writes the scene and loads it into a fresh engine; a
 * test then fetches a component by path, triggers it and advances time with run_frames, 60 frames
 * to the second. Results are read from the scene, the component itself or the state behind
 * lp::camera_fx(), so frame counts here and lifetimes in the scene text have to change together.
 */
#include "platform/core/Fixture.h"
#include "platform/core/Log.h"
#include "platform/extras/DamageNumbers.h"
#include "platform/extras/FloatingNumber.h"
#include "platform/extras/ScreenEffects.h"
#include "platform/extras/UiParticleBurst.h"
#include "platform/scene3d/CameraEffects.h"
#include "platform/scene3d/WorldLabel.h"

#include <gtest/gtest.h>

namespace {

class Effects : public ::testing::Test {
protected:
    void SetUp() override {
        lp::log::set_console(false);
        // The camera effects are reached through a free function, not through this engine, so they
        // are reset before each test.
        lp::camera_fx().clear();
        // The templates sit under an inactive parent, so a search for labels finds the spawned
        // copy and not the templates; the count of one label below relies on this.
        assets.write("scenes/Fight.json", R"({"name": "Fight", "entities": [
            {"name": "Templates", "active": false, "children": [
                {"name": "Number", "components": [{"type": "WorldLabel", "color": [1, 0.8, 0, 1]}]},
                {"name": "Crit", "components": [{"type": "WorldLabel"}, {"type": "FloatingNumber", "rise": 0, "lifetime": 2}]}]},
            {"name": "Numbers", "components": [{"type": "DamageNumbers",
                "number_template": "/Templates/Number", "critical_template": "/Templates/Crit"}]},
            {"name": "Screen", "components": [{"type": "ScreenEffects"}]},
            {"name": "Coins", "components": [{"type": "UiParticleBurst", "count": 10}]}]})");
        lp::LoadErrors errors;
        EXPECT_TRUE(engine.load_scene_now("Fight", errors)) << (errors.empty() ? "" : errors.lines()[0]);
    }
    // The path must exist in the scene, since the found entity is dereferenced without a check.
    template <class T> T* find(const char* path) { return engine.scene().find_path(path)->get<T>(); }

    AssetDir assets;
    lp::Engine engine;
};

TEST_F(Effects, ADamageNumberShowsItsValueRisesFadesAndGoes) {
    find<lp::DamageNumbers>("/Numbers")->spawn(37, {1, 2, 3});
    auto labels = engine.scene().find_all<lp::WorldLabel>();
    ASSERT_EQ(labels.size(), 1u);
    lp::Entity& number = labels[0]->entity();
    EXPECT_EQ(labels[0]->text, "37");
    run_frames(engine, 30);  // half its second: risen, still fully opaque
    EXPECT_NEAR(number.position().y, 2 + 1.5f * 0.5f, 1e-3f);
    EXPECT_NEAR(labels[0]->color.a, 1, 1e-3f);
    // 45 frames are 0.75 s. The fade covers the second half of the life, so (1 - 0.75) / 0.5
    // leaves an opacity of 0.5.
    run_frames(engine, 15);
    EXPECT_NEAR(labels[0]->color.a, 0.5f, 1e-3f);
    const std::size_t before = engine.scene().entity_count();
    // Frame 61 lies just past the one-second life, and exactly one entity may disappear.
    run_frames(engine, 16);
    EXPECT_EQ(engine.scene().entity_count(), before - 1);
    EXPECT_TRUE(engine.scene().find_all<lp::WorldLabel>().empty());
}

TEST_F(Effects, ACriticalNumberUsesItsTemplatesOwnRiseAndLife) {
    find<lp::DamageNumbers>("/Numbers")->spawn_critical(120, {0, 1, 0});
    auto* n = engine.scene().find_first<lp::FloatingNumber>();
    ASSERT_NE(n, nullptr);
    // 1.5 s of a 2 s life: the fade began at 1 s, so half is left, and the template's rise of 0
    // keeps y at 1.
    run_frames(engine, 90);
    EXPECT_FLOAT_EQ(n->entity().position().y, 1);
    EXPECT_NEAR(n->opacity(), 0.5f, 1e-3f);
}

TEST_F(Effects, ScreenEffectsDriveTheCameraEffects) {
    auto* screen = find<lp::ScreenEffects>("/Screen");
    screen->fade(1.6f);
    // At 0.2 s the shake is over well before the 48 frames are, while the fade has reached its
    // midpoint.
    screen->shake(0.2f);
    run_frames(engine, 48);  // 0.8 s: the darkest moment
    EXPECT_NEAR(lp::camera_fx().fade_amount(), 1.0f, 1e-3f);
    EXPECT_FALSE(lp::camera_fx().shaking());
    screen->hit_flash(0.1f);
    EXPECT_EQ(lp::camera_fx().flash_overlay().r, 1.0f);  // red
    EXPECT_EQ(lp::camera_fx().flash_overlay().g, 0.0f);
}

TEST_F(Effects, AParticleBurstFliesAndEndsOnUnscaledTime) {
    auto* burst = find<lp::UiParticleBurst>("/Coins");
    engine.set_time_scale(0);  // the win screen shows with the game paused
    burst->play();
    ASSERT_EQ(burst->particles().size(), 10u);
    run_frames(engine, 6);
    for (const auto& p : burst->particles())
        EXPECT_GT(p.offset.y, 0) << "thrown upwards";
    lp::UiDrawList list;
    list.screen_size = {800, 600};
    burst->append_draw_items({{100, 100}, {50, 50}}, 1, list);
    ASSERT_EQ(list.items.size(), 10u);
    EXPECT_EQ(list.items[0].sprite, "coin");
    EXPECT_LT(list.items[0].color.a, 1);
    // Together with the 6 earlier frames this makes 1.1 s, enough for the burst to end although
    // scaled time stands still.
    run_frames(engine, 60);
    EXPECT_FALSE(burst->playing());
}

} // namespace
