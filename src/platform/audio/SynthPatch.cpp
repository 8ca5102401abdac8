/*
 * Turns a JSON sound description into a Patch, a flat list of timed segments, or reports what is
 * wrong with it. parse picks one of two layouts: a single sound described at the top level, or
 * lists of segments and tracks. Tracks are unrolled into ordinary segments, one for each sounding
 * note. Reader records problems and reads on, so one pass can report several; its ok flag decides
 * at the end whether the patch is returned at all.
 */
#include "platform/audio/SynthPatch.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <initializer_list>
#include <string>

namespace lp::synth {
namespace {

using nlohmann::json;

// Walks one description file, collecting every problem before giving up on it.
struct Reader {
    std::string_view file;
    LoadErrors& errors;
    // Cleared by fail and never set again. Readers may leave half-filled segments behind, because
    // parse drops the whole patch once this is false.
    bool ok = true;

    void fail(const std::string& path, const std::string& message) {
        errors.add(file, path, message);
        ok = false;
    }

    // Reports a misspelt field that would otherwise be ignored without a word: "volum" in the
    // first segment gives the path "/segments/0/volum". Expects j to be an object already.
    void only_keys(const json& j, const std::string& path, std::initializer_list<std::string_view> keys) {
        for (const auto& [key, value] : j.items()) {
            if (std::find(keys.begin(), keys.end(), key) == keys.end())
                fail(fmt::format("{}/{}", path, key), "unknown field");
        }
    }

    bool object(const json& j, const std::string& path) {
        if (j.is_object()) return true;
        fail(path, fmt::format("expected an object, found {}", j.type_name()));
        return false;
    }

    // A number field; `min_exclusive` rejects zero and below (lengths, frequencies).
    std::optional<double> number(const json& j, const std::string& path, double min, bool min_exclusive,
                                 std::optional<double> max = std::nullopt) {
        if (!j.is_number()) {
            fail(path, fmt::format("expected a number, found {}", j.type_name()));
            return std::nullopt;
        }
        double v = j.get<double>();
        // The finite check comes first because NaN would pass each of the comparisons after it.
        // With min 0 and max 1, a value of 1.5 reads "must be at least 0 and at most 1, found
        // 1.5".
        if (!std::isfinite(v) || (min_exclusive ? v <= min : v < min) || (max && v > *max)) {
            std::string range =
                min_exclusive ? fmt::format("greater than {}", min) : fmt::format("at least {}", min);
            if (max) range += fmt::format(" and at most {}", *max);
            fail(path, fmt::format("must be {}, found {}", range, v));
            return std::nullopt;
        }
        return v;
    }

    // For optional fields: a missing key leaves out untouched, so the caller's initial value is
    // the default. A bad value leaves it untouched too, but is reported.
    void read_number(const json& parent, const char* key, const std::string& path, double& out, double min,
                     bool min_exclusive, std::optional<double> max = std::nullopt) {
        auto it = parent.find(key);
        if (it == parent.end()) return;
        if (auto v = number(*it, path + "/" + key, min, min_exclusive, max)) out = *v;
    }

    void read_envelope(const json& j, const std::string& path, Envelope& env) {
        if (!object(j, path)) return;
        only_keys(j, path, {"attack", "decay", "sustain", "release"});
        read_number(j, "attack", path, env.attack, 0, false);
        read_number(j, "decay", path, env.decay, 0, false);
        read_number(j, "sustain", path, env.sustain, 0, false, 1.0);
        read_number(j, "release", path, env.release, 0, false);
    }

    // The caller sets the depth limit, since the two uses differ: up to 12 for vibrato, up to 1
    // for tremolo.
    void read_wobble(const json& j, const std::string& path, Wobble& w, double max_depth) {
        if (!object(j, path)) return;
        only_keys(j, path, {"rate", "depth"});
        read_number(j, "rate", path, w.rate, 0, false);
        read_number(j, "depth", path, w.depth, 0, false, max_depth);
    }

    void read_waveform(const json& j, const std::string& path, Waveform& out) {
        static constexpr std::pair<std::string_view, Waveform> names[] = {{"sine", Waveform::sine},
                                                                          {"square", Waveform::square},
                                                                          {"triangle", Waveform::triangle},
                                                                          {"saw", Waveform::saw},
                                                                          {"noise", Waveform::noise}};
        if (!j.is_string()) {
            fail(path, fmt::format("expected a waveform name, found {}", j.type_name()));
            return;
        }
        const auto& s = j.get_ref<const std::string&>();
        for (const auto& [name, w] : names)
            if (s == name) {
                out = w;
                return;
            }
        fail(path, fmt::format("unknown waveform \"{}\" (expected sine, square, triangle, saw or noise)", s));
    }

    // The fields that say how a voice sounds (not when or how long).
    void read_sound(const json& j, const std::string& path, Segment& seg, bool frequency_allowed) {
        if (auto it = j.find("waveform"); it != j.end())
            read_waveform(*it, path + "/waveform", seg.waveform);
        else
            fail(path, "missing field \"waveform\"");
        if (auto it = j.find("frequency"); it != j.end() && frequency_allowed) {
            const std::string fpath = path + "/frequency";
            if (it->is_array()) {
                if (it->size() != 2) {
                    fail(fpath, "expected [start, end]");
                } else {
                    auto a = number((*it)[0], fpath + "/0", 0, true);
                    auto b = number((*it)[1], fpath + "/1", 0, true);
                    // [880, 440] sets the start to 880 and the end to 440. Both are taken together
                    // or not at all, while a plain number sets both to the same value.
                    if (a && b) seg.freq_start = *a, seg.freq_end = *b;
                }
            } else if (auto f = number(*it, fpath, 0, true)) {
                seg.freq_start = seg.freq_end = *f;
            }
        } else if (frequency_allowed && seg.waveform != Waveform::noise) {
            fail(path, "missing field \"frequency\"");
        }
        if (auto it = j.find("sweep"); it != j.end()) {
            // A value that is not a string equals neither word, so it ends up in the error branch
            // without a type check of its own.
            if (*it == "exp")
                seg.exp_sweep = true;
            else if (*it != "linear")
                fail(path + "/sweep", "expected \"linear\" or \"exp\"");
        }
        if (auto it = j.find("envelope"); it != j.end()) read_envelope(*it, path + "/envelope", seg.envelope);
        if (auto it = j.find("vibrato"); it != j.end())
            read_wobble(*it, path + "/vibrato", seg.vibrato, 12.0);
        if (auto it = j.find("tremolo"); it != j.end()) read_wobble(*it, path + "/tremolo", seg.tremolo, 1.0);
        read_number(j, "volume", path, seg.volume, 0, false);
    }

    void read_duration(const json& j, const std::string& path, double& out) {
        if (auto it = j.find("duration"); it != j.end()) {
            if (auto v = number(*it, path + "/duration", 0, true)) out = *v;
        } else {
            fail(path, "missing field \"duration\"");
        }
    }

    void read_segment(const json& j, const std::string& path, Patch& patch) {
        if (!object(j, path)) return;
        only_keys(j, path,
                  {"start", "duration", "waveform", "frequency", "sweep", "envelope", "volume", "vibrato",
                   "tremolo"});
        Segment seg;
        read_number(j, "start", path, seg.start, 0, false);
        read_duration(j, path, seg.duration);
        read_sound(j, path, seg, true);
        patch.segments.push_back(seg);
    }

    void read_track(const json& j, const std::string& path, Patch& patch) {
        if (!object(j, path)) return;
        only_keys(j, path,
                  {"start", "step", "repeat", "transpose", "notes", "waveform", "envelope", "volume",
                   "vibrato", "tremolo"});
        // A template for the track: each sounding note copies it and fills in its own time and
        // frequency.
        Segment sound;
        read_sound(j, path, sound, false);
        double start = 0, step = 0.25, repeat = 1, transpose = 0;
        read_number(j, "start", path, start, 0, false);
        read_number(j, "step", path, step, 0, true);
        // A fraction is accepted but cut off by the loop below, so 2.7 plays twice. The limit
        // bounds how many segments a short file can unroll into.
        read_number(j, "repeat", path, repeat, 1, false, 1000.0);
        if (auto it = j.find("transpose"); it != j.end()) {
            if (it->is_number_integer())
                transpose = it->get<double>();
            else
                fail(path + "/transpose", "expected a whole number of semitones");
        }
        auto it = j.find("notes");
        if (it == j.end() || !it->is_string()) {
            fail(path + "/notes", "expected a string of notes");
            return;
        }
        struct Note {
            double freq; // 0: rest
            int steps;
        };
        // Parsed once and replayed for each repeat. "C4 - . E4" becomes C4 for 2 steps, a rest for
        // 1 and E4 for 1, 4 steps in all.
        std::vector<Note> notes;
        const std::string& text = it->get_ref<const std::string&>();
        std::size_t pos = 0;
        // Counts tokens from 0 for the error messages; bar lines and white space are not counted.
        int index = 0;
        while (pos < text.size()) {
            if (std::isspace(static_cast<unsigned char>(text[pos]))) {
                ++pos;
                continue;
            }
            std::size_t end = pos;
            while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])))
                ++end;
            std::string_view token(text.data() + pos, end - pos);
            pos = end;
            if (token == "|") continue;
            if (token == ".") {
                notes.push_back({0, 1});
            } else if (token == "-") {
                // A hold lengthens whatever came before it, a rest included, so only a hold at the
                // very start is an error. Any bad token ends the track here, which means just the
                // first one is reported.
                if (notes.empty()) {
                    fail(path + "/notes", fmt::format("note {}: \"-\" holds nothing", index));
                    return;
                }
                ++notes.back().steps;
            } else if (auto f = note_frequency(token)) {
                // Each semitone multiplies the frequency by 2^(1/12): A4 at 440 Hz with transpose
                // 12 becomes 880 Hz, with -12 it becomes 220 Hz.
                notes.push_back({*f * std::pow(2.0, transpose / 12.0), 1});
            } else {
                fail(path + "/notes",
                     fmt::format("note {}: \"{}\" is not a note name, \".\", \"-\" or \"|\"", index, token));
                return;
            }
            ++index;
        }
        int total_steps = 0;
        for (const auto& n : notes)
            total_steps += n.steps;
        for (int r = 0; r < static_cast<int>(repeat); ++r) {
            // Times are computed from whole step counts, so rounding does not build up over many
            // repeats. With 4 steps of 0.25, the second round starts 1.0 after the first.
            int at = r * total_steps;
            for (const auto& n : notes) {
                // A rest adds no segment but still moves the position on, so later notes keep
                // their place.
                if (n.freq > 0) {
                    Segment seg = sound;
                    seg.start = start + at * step;
                    seg.duration = n.steps * step;
                    seg.freq_start = seg.freq_end = n.freq;
                    patch.segments.push_back(seg);
                }
                at += n.steps;
            }
        }
    }
};

} // namespace

std::optional<double> note_frequency(std::string_view name) {
    // Semitones above the C of the same octave, indexed by letter from A. Octave numbers change at
    // C, which puts A and B at the top with 9 and 11.
    static constexpr int semis[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (name.empty()) return std::nullopt;
    char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int semitone = semis[letter - 'A'];
    std::size_t i = 1;
    // Only the second character can be a flat sign, so "b4" is the note B while "Bb4" is B flat.
    // "Cb4" gives semitone -1 and so lands on B3.
    if (i < name.size() && (name[i] == '#' || name[i] == 'b')) {
        semitone += name[i] == '#' ? 1 : -1;
        ++i;
    }
    bool negative = i < name.size() && name[i] == '-';
    if (negative) ++i;
    // Exactly one digit must be left, so "A" and "A10" are both refused. The length is tested
    // first, which keeps name[i] within the text.
    if (i + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[i]))) return std::nullopt;
    int octave = (name[i] - '0') * (negative ? -1 : 1);
    // A4 gives 12 * 5 + 9 = 69, the reference at 440 Hz; C4 gives 60, about 261.6 Hz.
    int midi = 12 * (octave + 1) + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

std::optional<Patch> parse(const nlohmann::json& doc, std::string_view file, LoadErrors& errors) {
    Reader r{file, errors};
    if (!r.object(doc, "")) return std::nullopt;
    Patch patch;
    // A "waveform" at the top level selects the single-sound layout; "segments" or "tracks" beside
    // it are then reported as unknown fields.
    const bool single = doc.contains("waveform");
    if (single) {
        r.only_keys(doc, "",
                    {"seed", "duration", "waveform", "frequency", "sweep", "envelope", "volume", "vibrato",
                     "tremolo"});
        Segment seg;
        r.read_duration(doc, "", seg.duration);
        r.read_sound(doc, "", seg, true);
        patch.segments.push_back(seg);
        patch.duration = seg.duration;
    } else {
        r.only_keys(doc, "", {"seed", "duration", "volume", "segments", "tracks"});
        r.read_number(doc, "volume", "", patch.volume, 0, false);
        r.read_number(doc, "duration", "", patch.duration, 0, true);
        for (const char* key : {"segments", "tracks"}) {
            auto it = doc.find(key);
            if (it == doc.end()) continue;
            const std::string path = std::string("/") + key;
            if (!it->is_array()) {
                r.fail(path, "expected a list");
                continue;
            }
            for (std::size_t i = 0; i < it->size(); ++i) {
                if (key[0] == 's')
                    r.read_segment((*it)[i], fmt::format("{}/{}", path, i), patch);
                else
                    r.read_track((*it)[i], fmt::format("{}/{}", path, i), patch);
            }
        }
        // Reported only if nothing else failed, since an earlier error may be the reason the list
        // is empty. A track made of rests alone also ends here.
        if (r.ok && patch.segments.empty())
            r.fail("", "no sound: give a waveform, segments or tracks with notes");
        // A duration given in the file is kept even if segments run past it. Otherwise the patch
        // lasts at least until its latest segment ends: 0 + 0.5 and 0.75 + 0.25 give 1.0.
        if (!doc.contains("duration"))
            for (const auto& s : patch.segments)
                patch.duration = std::max(patch.duration, s.start + s.duration);
    }
    if (auto it = doc.find("seed"); it != doc.end()) {
        // The JSON library stores parsed whole numbers from 0 up as unsigned, so -1 and 1.5 both
        // go to the error.
        if (it->is_number_unsigned())
            patch.seed = it->get<std::uint32_t>();
        else
            r.fail("/seed", "expected a whole number of at least 0");
    }
    if (!r.ok) return std::nullopt;
    return patch;
}

} // namespace lp::synth
