#pragma once
// A synthesised sound described as data (assets/audio/NAME.json), so the market's
// clicks, coins and jingles need no recorded files. Three ways to write one, mixable:
//
//   one voice:  {"waveform": "sine", "frequency": [880, 1320], "duration": 0.12,
//                "envelope": {"attack": 0.005, "decay": 0.03, "sustain": 0.5, "release": 0.05},
//                "volume": 0.6}
//   segments:   {"segments": [{"start": 0, "waveform": "square", "frequency": 660, "duration": 0.08},
//                             {"start": 0.08, ...}]}
//   tracks:     {"duration": 16, "tracks": [{"waveform": "triangle", "step": 0.25, "repeat": 2,
//                "notes": "C5 E5 G5 - | A5 . G5 E5"}]}
//
// Voice fields: waveform (sine, square, triangle, saw, noise), frequency in Hz (one
// number, or [start, end] for a sweep; for noise it is how often a new random value is
// drawn, omitted = every sample), sweep ("linear" or "exp"), envelope (ADSR seconds and
// sustain level, fitted inside the duration), volume, vibrato {rate Hz, depth
// semitones}, tremolo {rate Hz, depth 0..1}. A track's notes are note names (C4, F#5,
// Bb3), "." a rest, "-" holds the previous note one more step, "|" is a bar line.
// Top level: volume (master), duration (the clip's exact length; default: the end of
// the last sound), seed (for noise). Unknown fields are errors, so typos are caught.
#include "platform/core/LoadErrors.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace lp::synth {

enum class Waveform { sine, square, triangle, saw, noise };

struct Envelope {
    double attack = 0.005;
    double decay = 0;
    double sustain = 1;
    double release = 0.02;
};

// Vibrato depth is in semitones, tremolo depth is the share of loudness it takes away.
struct Wobble {
    double rate = 0;
    double depth = 0;
};

struct Segment {
    double start = 0;
    double duration = 0;
    Waveform waveform = Waveform::sine;
    double freq_start = 0; // 0 for noise: a new value every sample
    double freq_end = 0;
    bool exp_sweep = false;
    Envelope envelope;
    double volume = 1;
    Wobble vibrato;
    Wobble tremolo;
};

struct Patch {
    double duration = 0;
    double volume = 1;
    std::uint32_t seed = 1;
    std::vector<Segment> segments;
};

// nullopt when anything is wrong; every problem is added to `errors` with its JSON path.
std::optional<Patch> parse(const nlohmann::json& doc, std::string_view file, LoadErrors& errors);

// Frequency of a note name such as "A4" (440 Hz) or "C#5"; nullopt if it is not one.
std::optional<double> note_frequency(std::string_view name);

} // namespace lp::synth
