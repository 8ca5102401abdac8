/*
 * Checks that short JSON sound descriptions become the expected samples at 44100 a second, and
 * that faulty ones become readable load errors. The first tests use render_json, which parses and
 * renders in memory. The SynthFiles tests write real files and load them through AudioClips,
 * because the messages must name the file.
 */
#include <unistd.h>
#include "platform/audio/AudioClips.h"
#include "platform/audio/SynthPatch.h"
#include "platform/audio/SynthRender.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

// A description that fails to parse records a test failure with its first error line, then a
// default Patch is rendered so the caller still gets a clip. Text that is not JSON at all throws
// from json::parse instead.
lp::AudioClip render_json(const char* text) {
    lp::LoadErrors errors;
    auto patch = lp::synth::parse(nlohmann::json::parse(text), "test.json", errors);
    EXPECT_TRUE(patch) << (errors.empty() ? "" : errors.lines()[0]);
    return lp::synth::render("t", patch ? *patch : lp::synth::Patch{});
}

// Length comes from the duration, the latest segment end or the note steps. The second case ends
// at 0.15 + 0.15 = 0.3 s; the saw track has only 1 s of notes but lasts the 16 s it states.
TEST(Synth, ClipLengthIsExactForEveryWayOfWriting) {
    struct Case {
        const char* json;
        double seconds;
    } cases[] = {
        {R"({"waveform": "sine", "frequency": 880, "duration": 0.25})", 0.25},
        {R"({"segments": [{"waveform": "square", "frequency": 440, "duration": 0.1},
                          {"start": 0.15, "waveform": "noise", "duration": 0.15}]})",
         0.3},
        // 4 notes, the second held one step and a rest: 6 steps of 0.25 s, played twice.
        {R"({"tracks": [{"waveform": "triangle", "step": 0.25, "repeat": 2, "notes": "C4 E4 - | . G4 C5"}]})",
         3.0},
        {R"({"duration": 16, "tracks": [{"waveform": "saw", "step": 0.5, "notes": "A3 A3"}]})", 16.0},
        {R"({"duration": 0.05, "waveform": "saw", "frequency": [200, 50], "sweep": "exp"})", 0.05},
    };
    for (const auto& c : cases) {
        auto clip = render_json(c.json);
        // 0.25 s gives 11025 frames. Rounding keeps a product such as 0.3 * 44100 from losing a
        // frame if it lands just below 13230.
        EXPECT_EQ(clip.frame_count(), static_cast<std::size_t>(std::llround(c.seconds * 44100))) << c.json;
        EXPECT_DOUBLE_EQ(clip.length(), c.seconds) << c.json;
        EXPECT_EQ(clip.channels(), 1);
    }
}

TEST(Synth, WaveformHasItsPitchAndEnvelope) {
    // 441 Hz is exactly 100 samples a period; no attack, full sustain, no release.
    auto clip = render_json(R"({"waveform": "square", "frequency": 441, "duration": 0.1, "volume": 0.5,
        "envelope": {"attack": 0, "decay": 0, "sustain": 1, "release": 0}})");
    const auto& s = clip.samples();
    // Taken modulo 100, 101 falls on 1 and 4340 on 40, inside the high half of the period; the
    // next loop's 160 falls on 60, in the low half. The switching points 0 and 50 are left out.
    for (std::size_t i : {1u, 10u, 40u, 101u, 4340u})
        EXPECT_FLOAT_EQ(s[i], 0.5f) << i;
    for (std::size_t i : {55u, 90u, 160u, 4390u})
        EXPECT_FLOAT_EQ(s[i], -0.5f) << i;

    // A default envelope fades in and out, so the ends are silent (no click).
    auto soft = render_json(R"({"waveform": "square", "frequency": 441, "duration": 0.1})");
    EXPECT_FLOAT_EQ(soft.samples().front(), 0.0f);
    EXPECT_NEAR(soft.samples().back(), 0.0f, 0.01f);
}

TEST(Synth, NoiseIsTheSameEveryTimeAndDependsOnTheSeed) {
    auto a = render_json(R"({"waveform": "noise", "duration": 0.01, "seed": 3})");
    auto b = render_json(R"({"waveform": "noise", "duration": 0.01, "seed": 3})");
    auto c = render_json(R"({"waveform": "noise", "duration": 0.01, "seed": 4})");
    EXPECT_EQ(a.samples(), b.samples());
    EXPECT_NE(a.samples(), c.samples());
}

TEST(Synth, NoteNames) {
    EXPECT_DOUBLE_EQ(*lp::synth::note_frequency("A4"), 440.0);
    // C4 lies nine semitones below A4: 440 * 2^(-9/12) = 261.6256.
    EXPECT_NEAR(*lp::synth::note_frequency("C4"), 261.6256, 1e-3);
    EXPECT_DOUBLE_EQ(*lp::synth::note_frequency("A#3"), *lp::synth::note_frequency("Bb3"));
    EXPECT_DOUBLE_EQ(*lp::synth::note_frequency("a5"), 880.0);
    // Rejected are empty text, letters outside A to G, a missing octave and an octave of two
    // digits.
    for (const char* bad : {"", "H4", "C", "C44", "C#", "x"})
        EXPECT_FALSE(lp::synth::note_frequency(bad)) << bad;
}

class SynthFiles : public ::testing::Test {
protected:
    // The process id keeps test processes running at the same time out of each other's folder.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("lampion_synth_" + std::to_string(::getpid()));
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string write(const std::string& name, const std::string& text) {
        auto p = (dir / name).string();
        // The temporary stream closes at the end of this statement, so the text is written out
        // before a loader gets the path.
        std::ofstream(p) << text;
        return p;
    }
};

TEST_F(SynthFiles, BadDescriptionsAreLoadErrorsWithFileAndPath) {
    // Indices count from 0: /frequency/1 is the second end of the sweep, and note 1 is Q9. A lone
    // / stands for the whole document.
    struct Case {
        const char* json;
        const char* where; // "json path: message" part of the error line
    } cases[] = {
        {R"({"waveform": "sine", "frequency": 440, "duration": -1})", "/duration: must be greater than 0"},
        {R"({"waveform": "sine", "frequency": 0, "duration": 1})", "/frequency: must be greater than 0"},
        {R"({"segments": [{"waveform": "sine", "frequency": [440, 0], "duration": 1}]})",
         "/segments/0/frequency/1: must be greater than 0"},
        {R"({"waveform": "kazoo", "frequency": 440, "duration": 1})",
         "/waveform: unknown waveform \"kazoo\""},
        {R"({"waveform": "sine", "frequency": 440, "duration": 1, "volum": 1})", "/volum: unknown field"},
        {R"({"waveform": "sine", "frequency": 440, "duration": 1, "envelope": {"sustain": 2}})",
         "/envelope/sustain: must be at least 0 and at most 1"},
        {R"({"waveform": "sine", "duration": 1})", "/: missing field \"frequency\""},
        {R"({"tracks": [{"waveform": "sine", "notes": "C4 Q9"}]})", "/tracks/0/notes: note 1: \"Q9\""},
        {R"({"tracks": [{"waveform": "sine", "notes": "- C4"}]})",
         "/tracks/0/notes: note 0: \"-\" holds nothing"},
        {R"({"duration": 1})", "/: no sound"},
        {R"({"waveform": "sine", "frequency": 440, "duration": 1,)", "/: not valid JSON"},
        {R"([1, 2])", "/: expected an object"},
    };
    int i = 0;
    for (const auto& c : cases) {
        auto path = write("bad" + std::to_string(i++) + ".json", c.json);
        lp::AudioClips clips;
        lp::LoadErrors errors;
        EXPECT_FALSE(clips.load_file(path, errors)) << c.json;
        ASSERT_FALSE(errors.empty()) << c.json;
        EXPECT_NE(errors.lines()[0].find(path + ": " + c.where), std::string::npos)
            << c.json << "\n  got: " << errors.lines()[0];
        EXPECT_EQ(clips.size(), 0u);
    }
}

// The three are the zero frequency of the first segment, then the unknown waveform and the
// negative duration of the second.
TEST_F(SynthFiles, EveryProblemOfAFileIsReportedInOnePass) {
    auto path = write("many.json", R"({"segments": [{"waveform": "sine", "frequency": 0, "duration": 1},
                                                  {"waveform": "buzz", "frequency": 440, "duration": -2}]})");
    lp::AudioClips clips;
    lp::LoadErrors errors;
    clips.load_file(path, errors);
    EXPECT_EQ(errors.size(), 3u);
}

} // namespace
