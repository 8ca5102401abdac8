/*
 * Checks how sounds get into memory: WAV bytes decoded to float samples at 44100 Hz, and the bank
 * of named clips. The WAV tests feed the decoder with a file built by wav_bytes or with junk. The
 * bank tests load the game's clips and inspect their length and loudness, or add a single clip by
 * hand and look up a name that is not there.
 */
#include "platform/audio/AudioClips.h"
#include "platform/audio/WavFile.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A minimal PCM WAV file in memory.
std::vector<std::uint8_t> wav_bytes(int rate, int channels, const std::vector<std::int16_t>& samples) {
    std::vector<std::uint8_t> b;
    auto put = [&](const void* p, std::size_t n) {
        auto* c = static_cast<const std::uint8_t*>(p);
        b.insert(b.end(), c, c + n);
    };
    // WAV numbers are little-endian; these copy the bytes as the host stores them, which matches
    // on a little-endian machine.
    auto u32 = [&](std::uint32_t v) { put(&v, 4); };
    auto u16 = [&](std::uint16_t v) { put(&v, 2); };
    const auto data_size = static_cast<std::uint32_t>(samples.size() * 2);
    // The RIFF size counts what follows it: 4 bytes of WAVE, 24 of the fmt chunk and 8 of the data
    // header make 36, plus the samples.
    put("RIFF", 4), u32(36 + data_size), put("WAVE", 4);
    put("fmt ", 4), u32(16), u16(1), u16(static_cast<std::uint16_t>(channels)),
        u32(static_cast<std::uint32_t>(rate));
    // Bytes per second, then bytes per frame: 44100 Hz stereo gives 176400 and 4.
    u32(static_cast<std::uint32_t>(rate * channels * 2)), u16(static_cast<std::uint16_t>(channels * 2)),
        u16(16);
    put("data", 4), u32(data_size), put(samples.data(), data_size);
    return b;
}

TEST(Wav, ConvertsToFloatAtTheMixerRate) {
    std::string error;
    // Stereo at 44100: kept as it is, int16 scaled to -1..1.
    auto stereo = lp::wav::decode("s", wav_bytes(44100, 2, {16384, -16384, 0, 32767}), error);
    ASSERT_TRUE(stereo) << error;
    EXPECT_EQ(stereo->channels(), 2);
    EXPECT_EQ(stereo->frame_count(), 2u);
    // Full scale is 32768, so 16384 becomes 0.5.
    EXPECT_FLOAT_EQ(stereo->samples()[0], 0.5f);
    EXPECT_FLOAT_EQ(stereo->samples()[1], -0.5f);

    // Mono at 22050 for 0.1 s becomes 0.1 s at 44100.
    auto mono = lp::wav::decode("m", wav_bytes(22050, 1, std::vector<std::int16_t>(2205, 1000)), error);
    ASSERT_TRUE(mono) << error;
    EXPECT_EQ(mono->channels(), 1);
    // The margin of 0.001 s leaves resampling about 44 frames of play.
    EXPECT_NEAR(mono->length(), 0.1, 0.001);
}

TEST(Wav, GarbageIsAnError) {
    std::string error;
    const std::vector<std::uint8_t> junk = {'n', 'o', 't', ' ', 'a', ' ', 'w', 'a', 'v'};
    EXPECT_FALSE(lp::wav::decode("j", junk, error));
    EXPECT_NE(error.find("WAV"), std::string::npos);
}

TEST(AudioClips, TheGamesBankLoadsWithoutErrors) {
    lp::AudioClips clips;
    lp::LoadErrors errors;
    clips.load_all(errors);
    for (const auto& line : errors.lines())
        ADD_FAILURE() << line;
    for (const char* name :
         {"click",       "success",     "coin",      "refuse",     "whoosh",      "pop",
          "hit",         "hit_heavy",   "punch",     "kick",       "death",       "jump",
          "land",        "footstep",    "splash",    "reel",       "claw",        "dart_throw",
          "balloon_pop", "bell",        "buy",       "gacha_roll", "gacha_win",   "notify",
          "error",       "engine_loop", "skid_loop", "scare",      "music_pasar", "music_malam"}) {
        auto clip = clips.find(name);
        ASSERT_TRUE(clip) << name;
        EXPECT_GT(clip->length(), 0.0) << name;
        EXPECT_EQ(clip->name(), name);
        // The largest absolute sample decides both checks below; a peak of exactly 1.0 already
        // counts as clipping.
        float peak = 0;
        for (float s : clip->samples())
            peak = std::max(peak, std::abs(s));
        EXPECT_GT(peak, 0.05f) << name << " is silent";
        EXPECT_LT(peak, 1.0f) << name << " clips";
    }
    EXPECT_GE(clips.find("music_pasar")->length(), 16.0);
    EXPECT_GE(clips.find("music_malam")->length(), 16.0);
}

TEST(AudioClips, MissingNameIsNullAndLogged) {
    lp::log::set_console(false);
    lp::AudioClips clips;
    // Without load_all the bank holds just this clip, so the lookup of gong misses whatever the
    // game ships.
    clips.add(std::make_shared<const lp::AudioClip>("beep", 1, std::vector<float>(10, 0.1f)));
    EXPECT_TRUE(clips.find("beep"));
    EXPECT_EQ(clips.find("gong"), nullptr);
    EXPECT_TRUE(lp::log::contains("no clip named \"gong\""));
}

} // namespace
