#include "platform/audio/Mixer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <numeric>

namespace {

using Clip = std::shared_ptr<const lp::AudioClip>;

// Every sample the same value: mixed output shows how many voices sound and how loud.
Clip level_clip(double seconds, float level) {
    auto frames = static_cast<std::size_t>(std::llround(seconds * 44100));
    return std::make_shared<const lp::AudioClip>("level", 1, std::vector<float>(frames, level));
}

// 0, 1, 2, ... scaled: mixed output shows which clip frame is being read.
Clip ramp_clip(std::size_t frames) {
    std::vector<float> s(frames);
    std::iota(s.begin(), s.end(), 0.0f);
    for (auto& v : s)
        v /= 1000.0f;
    return std::make_shared<const lp::AudioClip>("ramp", 1, std::move(s));
}

std::vector<float> render(lp::Mixer& m, std::size_t frames) {
    std::vector<float> out(frames * 2);
    m.render(out.data(), frames);
    return out;
}

TEST(Mixer, OneShotsOverlap) {
    lp::Mixer m;
    auto clip = level_clip(1.0, 0.25f);
    auto a = m.play(clip);
    m.advance(0.5);
    auto b = m.play(clip);
    EXPECT_NE(a, b);
    EXPECT_TRUE(m.playing(a));
    EXPECT_TRUE(m.playing(b));
    auto out = render(m, 4);
    EXPECT_FLOAT_EQ(out[0], 0.5f); // both heard, left
    EXPECT_FLOAT_EQ(out[1], 0.5f); // and right
    m.advance(0.5);
    EXPECT_FALSE(m.playing(a));
    EXPECT_TRUE(m.playing(b));
}

TEST(Mixer, HeadlessAdvanceEndsAOneShotExactlyAtItsLength) {
    lp::Mixer m;
    auto clip = level_clip(0.3, 0.1f);
    auto v = m.play(clip);
    // Frame by frame as the game would, at 60 frames a second.
    for (int i = 0; i < 17; ++i)
        m.advance(1.0 / 60.0);
    EXPECT_TRUE(m.playing(v));
    EXPECT_NEAR(m.position(v), 17.0 / 60.0, 1e-9);
    m.advance(0.3 - 17.0 / 60.0);
    EXPECT_FALSE(m.playing(v));
    EXPECT_LT(m.position(v), 0.0);
    EXPECT_EQ(m.voice_count(), 0u);
}

TEST(Mixer, LoopsRunUntilStopped) {
    lp::Mixer m;
    auto v = m.play(level_clip(0.5, 0.1f), {.loop = true});
    m.advance(1.75);
    EXPECT_TRUE(m.playing(v));
    EXPECT_NEAR(m.position(v), 0.25, 1e-9);
    m.stop(v);
    EXPECT_FALSE(m.playing(v));
    EXPECT_FLOAT_EQ(render(m, 1)[0], 0.0f);

    // A loop switched off finishes its current pass and ends.
    auto w = m.play(level_clip(0.5, 0.1f), {.loop = true});
    m.advance(0.6);
    m.set_loop(w, false);
    m.advance(0.35);
    EXPECT_TRUE(m.playing(w));
    m.advance(0.05);
    EXPECT_FALSE(m.playing(w));
}

TEST(Mixer, PitchChangesTheRate) {
    lp::Mixer m;
    auto v = m.play(level_clip(1.0, 0.1f), {.pitch = 2.0f});
    m.advance(0.49);
    EXPECT_TRUE(m.playing(v));
    m.advance(0.01);
    EXPECT_FALSE(m.playing(v));

    // Rendering reads the clip at that rate: every second frame at 2, halfway between at 0.5.
    auto fast = m.play(ramp_clip(100), {.pitch = 2.0f});
    auto out = render(m, 3);
    EXPECT_FLOAT_EQ(out[2], 0.002f);
    EXPECT_FLOAT_EQ(out[4], 0.004f);
    m.stop(fast);
    auto slow = m.play(ramp_clip(100), {.pitch = 1.0f});
    m.set_pitch(slow, 0.5f);
    out = render(m, 2);
    EXPECT_FLOAT_EQ(out[2], 0.0005f);

    // A one-shot at a higher pitch ends sooner when rendered too: 100 frames at 4 = 25.
    m.stop_all();
    auto quick = m.play(ramp_clip(100), {.pitch = 4.0f});
    render(m, 24);
    EXPECT_TRUE(m.playing(quick));
    render(m, 1);
    EXPECT_FALSE(m.playing(quick));
}

TEST(Mixer, VolumeMuteAndMusicVolume) {
    lp::Mixer m;
    auto clip = level_clip(1.0, 0.5f);
    auto fx = m.play(clip, {.volume = 0.5f});
    auto music = m.play(clip, {.loop = true, .music = true});
    m.set_music_volume(0.2f);
    EXPECT_FLOAT_EQ(render(m, 1)[0], 0.25f + 0.1f);
    m.set_mute(fx, true);
    EXPECT_FLOAT_EQ(render(m, 1)[0], 0.1f);
    // Muted voices keep moving: the skid sound picks up where it would be.
    EXPECT_NEAR(m.position(fx), 2.0 / 44100, 1e-12);
    m.set_volume(music, 2.0f);
    EXPECT_FLOAT_EQ(render(m, 1)[0], 0.2f);
    EXPECT_FLOAT_EQ(m.music_volume(), 0.2f);
}

TEST(Mixer, StereoClipsKeepTheirSidesAndLoudMixesAreClamped) {
    lp::Mixer m;
    auto stereo =
        std::make_shared<const lp::AudioClip>("st", 2, std::vector<float>{0.3f, -0.6f, 0.3f, -0.6f});
    m.play(stereo);
    auto out = render(m, 1);
    EXPECT_FLOAT_EQ(out[0], 0.3f);
    EXPECT_FLOAT_EQ(out[1], -0.6f);
    m.stop_all();
    auto loud = level_clip(0.1, 0.6f);
    m.play(loud), m.play(loud);
    EXPECT_FLOAT_EQ(render(m, 1)[0], 1.0f);
}

TEST(Mixer, NoClipNoVoice) {
    lp::Mixer m;
    EXPECT_EQ(m.play(nullptr), 0u);
    EXPECT_FALSE(m.playing(0));
    m.set_volume(12345, 1.0f); // unknown voices are ignored
    auto empty = std::make_shared<const lp::AudioClip>("e", 1, std::vector<float>{});
    EXPECT_FALSE(m.playing(m.play(empty, {.loop = true})));
}

TEST(Mixer, WithADeviceTheAudioThreadDrivesVoices) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1); // silent, but a real audio thread
    lp::Mixer m;
    if (!m.open_device()) GTEST_SKIP() << "no audio driver here";
    auto v = m.play(level_clip(60.0, 0.1f), {.loop = true});
    m.advance(100.0); // ignored: the device owns time now
    EXPECT_TRUE(m.playing(v));
    EXPECT_LT(m.position(v), 60.0);
    for (int i = 0; i < 200; ++i) { // churn from the main thread while the callback mixes
        auto w = m.play(level_clip(0.01, 0.1f));
        m.set_pitch(v, 1.0f + static_cast<float>(i % 3));
        m.stop(w);
    }
    m.close_device();
    EXPECT_FALSE(m.has_device());
    EXPECT_TRUE(m.playing(v));
}

} // namespace
