/*
 * Checks the stored music volume, overlapping effects and music that carries on across a scene
 * load. Each test of the Sound fixture gets its own in-memory store and a small scene with a music
 * player, a clip bank and a volume slider, then loads that scene into its own engine. The music
 * player and the clip bank are reached through static instances, which exist only once the scene
 * has been loaded.
 */
#include "core/KumpulanSuara.h"
#include "core/LaguBackground.h"
#include "core/NamaSuara.h"
#include "core/SliderSuara.h"
#include "platform/core/Log.h"
#include "platform/core/SceneFile.h"
#include "platform/store/Progress.h"
#include "platform/core/Fixture.h"

#include <filesystem>

namespace {

class Sound : public ::testing::Test {
protected:
    void SetUp() override {
        lp::log::set_console(false);
        // The clips are copied under the asset root because the scene below refers to them by bare
        // name.
        std::filesystem::create_directories(std::filesystem::path(lp::files::asset_root()) / "audio");
        for (const char* clip : {"coin.json", "click.json", "music_malam.json"})
            std::filesystem::copy_file(std::string(LAMPION_SOURCE_DIR) + "/assets/audio/" + clip,
                                       std::filesystem::path(lp::files::asset_root()) / "audio" / clip);
        assets.write("scenes/A.json", R"({"name": "A", "entities": [
            {"name": "Music", "components": [{"type": "AudioSource", "clip": "music_malam", "loop": true, "play_on_start": true},
                                             {"type": "LaguBackground", "BGSource": ".#AudioSource"}]},
            {"name": "Bank", "components": [{"type": "AudioSource"}, {"type": "KumpulanSuara", "clips": ["click", "coin"]}]},
            {"name": "Volume", "components": [{"type": "Slider"},
                {"type": "SliderSuara", "Slidernya": ".#Slider"}]}]})");
        store = lp::Store::open(":memory:");
        lp::set_progress(store.get());
    }
    void TearDown() override {
        // The static instance outlives a test, so it is cleared here to keep one test's music
        // player from reaching the next.
        LaguBackground::instance.reset();
        lp::set_progress(nullptr);
    }
    AssetDir assets;
    std::unique_ptr<lp::Store> store;
};

TEST_F(Sound, FirstLaunchStoresHalfVolumeAndTheSliderShowsIt) {
    lp::Engine engine;
    lp::LoadErrors errors;
    // The first error line is read only when there is one, as indexing an empty list would be out
    // of range.
    ASSERT_TRUE(engine.load_scene_now("A", errors)) << (errors.empty() ? "" : errors.lines()[0]);
    engine.frame(1.0f / 60);
    EXPECT_FLOAT_EQ(store->get_float("SuaraBG"), 0.5f);
    auto* music = engine.scene().find_path("/Music")->get<lp::AudioSource>();
    EXPECT_FLOAT_EQ(music->volume, 0.5f);
    auto* volume = engine.scene().find_path("/Volume");
    // Switching the entity off and on checks that the slider still shows the stored volume after
    // being enabled again.
    volume->set_active(false);
    volume->set_active(true);
    EXPECT_FLOAT_EQ(volume->get<lp::Slider>()->value, 0.5f);
}

TEST_F(Sound, TwoEffectsInOneFrameAreBothHeard) {
    lp::Engine engine;
    lp::LoadErrors errors;
    ASSERT_TRUE(engine.load_scene_now("A", errors));
    engine.frame(1.0f / 60);
    KumpulanSuara::instance->PanggilSuara(1);
    KumpulanSuara::instance->PanggilSuara(1);
    KumpulanSuara::instance->PanggilSuara(99);  // no such clip: skipped
    // Two calls for the same clip must count as two sounds, and the one for 99 adds none, hence 2.
    EXPECT_EQ(KumpulanSuara::instance->source->one_shots_playing(), 2u);
}

TEST_F(Sound, ASecondScenesMusicPlayerGivesWayAndTheTrackGoesOn) {
    lp::Engine engine;
    lp::LoadErrors errors;
    ASSERT_TRUE(engine.load_scene_now("A", errors));
    engine.frame(1.0f / 60);
    lp::Ref<LaguBackground> first = LaguBackground::instance;
    lp::Ref<lp::AudioSource> source = first->BGSource;
    ASSERT_TRUE(source->is_playing());
    // Loading the same scene again brings a second Music entity, so exactly one of the two players
    // has to go, and it must be the new one.
    ASSERT_TRUE(engine.load_scene_now("A", errors));
    engine.frame(1.0f / 60);
    EXPECT_EQ(LaguBackground::instance.get(), first.get());
    // The reference is tested first, because it turns false when its audio source is destroyed.
    EXPECT_TRUE(source && source->is_playing());
    EXPECT_EQ(engine.scene().find_all<LaguBackground>().size(), 1u);
}

TEST(NamaSuaraSet, PicksOnlyForItsOwnName) {
    NamaSuara set;
    set.SuaraNama = "Brawler";
    // With an empty clip list there is nothing to pick, so the call must report false even though
    // the set has a name.
    EXPECT_FALSE(set.v_Random());  // no clips
    EXPECT_FALSE(set.v_Random("Other"));
}

} // namespace
