#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Fixture.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

namespace {

// A scene folder with two short synthesised clips and two scenes: A has the music
// (persistent, looping, playing from the start) and a sound bank; B is empty.
class Sources : public ::testing::Test {
protected:
    void SetUp() override {
        lp::log::set_console(false);
        std::filesystem::create_directories(std::filesystem::path(lp::files::asset_root()) / "audio");
        // 0.5 s and 1.25 s exactly: 22050 and 55125 frames.
        assets.write("audio/beep.json", R"({"waveform": "sine", "frequency": 440, "duration": 0.5})");
        assets.write("audio/tune.json", R"({"waveform": "triangle", "frequency": 220, "duration": 1.25})");
        assets.write("scenes/A.json", R"({"name": "A", "entities": [
            {"name": "Music", "persistent": true,
             "components": [{"type": "AudioSource", "clip": "tune", "loop": true, "play_on_start": true, "music": true}]},
            {"name": "Bank", "components": [{"type": "AudioSource", "clip": "beep"}]}]})");
        assets.write("scenes/B.json", R"({"name": "B", "entities": []})");
    }

    lp::AudioSource& source(const char* path) {
        auto* s = engine->scene().find_path(path)->get<lp::AudioSource>();
        EXPECT_NE(s, nullptr);
        return *s;
    }
    lp::Mixer& mixer() { return engine->subsystem<lp::AudioSystem>()->mixer(); }
    void load(const char* name) {
        lp::LoadErrors errors;
        ASSERT_TRUE(engine->load_scene_now(name, errors)) << (errors.empty() ? "" : errors.lines()[0]);
    }

    AssetDir assets;
    std::unique_ptr<lp::Engine> engine = std::make_unique<lp::Engine>();
};

TEST_F(Sources, OneShotsInOneFrameOverlapAndEachEndsAtItsLength) {
    load("A");
    lp::AudioSource& bank = source("/Bank");
    const auto beep = lp::AudioClipAsset::find("beep");
    bank.play_one_shot(beep);
    bank.play_one_shot(beep);
    run_frames(*engine, 15);  // a quarter of a second later, a third starts
    bank.play_one_shot(beep);
    EXPECT_EQ(bank.one_shots_playing(), 3u);
    EXPECT_FALSE(bank.is_playing()) << "one-shots are not the source's own clip";
    run_frames(*engine, 15);  // 0.5 s: the first two are over
    EXPECT_EQ(bank.one_shots_playing(), 1u);
    run_frames(*engine, 15);
    EXPECT_EQ(bank.one_shots_playing(), 0u);
}

TEST_F(Sources, OwnClipPlaysForItsExactLengthAlsoAtTimeScaleZero) {
    load("A");
    lp::AudioSource& bank = source("/Bank");
    EXPECT_FLOAT_EQ(bank.clip_length(), 0.5f);
    bank.play();
    engine->set_time_scale(0);  // sound does not pause with the game
    run_frames(*engine, 29);
    EXPECT_TRUE(bank.is_playing());
    run_frames(*engine, 1);
    EXPECT_FALSE(bank.is_playing());
    // Stop and restart: play() begins again from the start.
    bank.set_loop(true);
    bank.play();
    run_frames(*engine, 60);
    EXPECT_TRUE(bank.is_playing());
    bank.stop();
    EXPECT_FALSE(bank.is_playing());
}

TEST_F(Sources, MusicGoesOnAcrossASceneLoadWhileTheBanksClipStopsAndItsOneShotsFinish) {
    load("A");
    run_frames(*engine, 1);  // first-frame calls: the music starts
    lp::AudioSource& music = source("/Music");
    lp::AudioSource& bank = source("/Bank");
    ASSERT_TRUE(music.is_playing());
    bank.set_loop(true);
    bank.play();
    bank.play_one_shot(lp::AudioClipAsset::find("tune"));
    run_frames(*engine, 30);
    EXPECT_EQ(mixer().voice_count(), 3u);

    engine->request_scene("B");
    run_frames(*engine, 1);
    ASSERT_EQ(engine->active_scene_name(), "B");
    EXPECT_TRUE(source("/Music").is_playing());
    // The bank's own clip went with it; its one-shot (0.5 s of 1.25 played) plays on.
    EXPECT_EQ(mixer().voice_count(), 2u);
    run_frames(*engine, 60);
    EXPECT_EQ(mixer().voice_count(), 1u);
    EXPECT_TRUE(source("/Music").is_playing()) << "the music loops and was never restarted";
}

TEST_F(Sources, VolumePitchAndMuteReachTheVoicesAlreadyPlaying) {
    load("A");
    lp::AudioSource& bank = source("/Bank");
    mixer().set_music_volume(0);  // the music of scene A is not what is listened for
    bank.play();
    bank.play_one_shot(lp::AudioClipAsset::find("tune"));
    bank.set_pitch(2);  // twice as fast: the 0.5 s clip is over in 0.25 s
    bank.set_mute(true);
    bank.set_volume(0.5f);
    run_frames(*engine, 15);
    EXPECT_FALSE(bank.is_playing());
    EXPECT_EQ(bank.one_shots_playing(), 1u);  // 1.25 s at double speed: 0.625 s
    std::vector<float> out(8);
    mixer().render(out.data(), 4);
    EXPECT_EQ(out[0], 0.0f) << "muted";
}

TEST_F(Sources, AnUnknownClipInASceneIsALoadErrorNamingIt) {
    assets.write("scenes/C.json", R"({"name": "C", "entities": [
        {"name": "S", "components": [{"type": "AudioSource", "clip": "no_such_clip"}]}]})");
    lp::LoadErrors errors;
    EXPECT_FALSE(engine->load_scene_now("C", errors));
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.lines().back().find("no_such_clip"), std::string::npos) << errors.lines().back();
}

} // namespace
