/*
 * Mixes a patch into one mono buffer. render() sizes the buffer from the patch duration and has
 * render_segment add each segment to it in list order, so overlapping segments sum. Within a
 * segment, Shape gives the loudness at a time and NoiseSource the random values. Master volume and
 * clipping come last, on the finished sum.
 */
#include "platform/audio/SynthRender.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lp::synth {
namespace {

constexpr double two_pi = 2.0 * std::numbers::pi;

// Loudness over a voice's life. Attack, decay and release are squeezed to fit when a
// note is shorter than they are, so short notes still start and end without a click.
struct Shape {
    double a, d, r, s, length;

    Shape(const Envelope& e, double length)
        : a(e.attack), d(e.decay), r(e.release), s(e.sustain), length(length) {
        // A 0.05 s note with attack 0.02, decay 0.03 and release 0.05 totals 0.1, so k is 0.5 and
        // the stages become 0.01, 0.015 and 0.025.
        const double total = a + d + r;
        if (total > length && total > 0) {
            const double k = length / total;
            a *= k, d *= k, r *= k;
        }
    }

    double at(double t) const {
        // A zero attack or decay never reaches its division, because the comparison before it is
        // then false.
        if (t < a) return t / a;
        if (t < a + d) return 1.0 - (1.0 - s) * (t - a) / d;
        if (t < length - r) return s;
        return r > 0 ? s * std::max(0.0, length - t) / r : s;
    }
};

// Small, fast and the same everywhere: noise must not depend on the C library.
struct NoiseSource {
    std::uint32_t state;
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Maps the 32-bit state onto -1..1.
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

void render_segment(const Segment& seg, std::uint32_t seed, std::vector<float>& out) {
    constexpr double sr = AudioClip::sample_rate;
    const auto first = static_cast<std::int64_t>(std::llround(seg.start * sr));
    const auto count = static_cast<std::int64_t>(std::llround(seg.duration * sr));
    const auto limit = static_cast<std::int64_t>(out.size());
    const Shape shape(seg.envelope, seg.duration);
    const double octaves = seg.freq_start > 0 ? std::log2(seg.freq_end / seg.freq_start) : 0.0;
    // Xorshift can't leave state zero and would return -1 for ever, so a zero seed is replaced.
    NoiseSource noise{seed == 0 ? 0x9e3779b9u : seed};
    float held = noise.next();
    double phase = 0;
    // Samples past the end of the clip are dropped; the buffer never grows.
    for (std::int64_t i = 0; i < count && first + i < limit; ++i) {
        const double t = static_cast<double>(i) / sr;
        const double u = seg.duration > 0 ? t / seg.duration : 0;
        // Halfway from 440 to 880 Hz, the exponential sweep is at about 622 Hz, the linear one at
        // 660.
        double freq = seg.exp_sweep ? seg.freq_start * std::exp2(octaves * u)
                                    : seg.freq_start + (seg.freq_end - seg.freq_start) * u;
        if (seg.vibrato.depth > 0)
            freq *= std::exp2(seg.vibrato.depth * std::sin(two_pi * seg.vibrato.rate * t) / 12.0);
        float v = 0;
        if (seg.waveform == Waveform::noise) {
            // Sample-and-hold: a lower rate gives a darker rumble, a sweep a whoosh.
            if (freq <= 0) {
                held = noise.next();
            } else {
                // At 11025 Hz the phase gains 0.25 per sample, so a value is held for four
                // samples.
                phase += freq / sr;
                if (phase >= 1.0) {
                    phase -= std::floor(phase);
                    held = noise.next();
                }
            }
            v = held;
        } else {
            switch (seg.waveform) {
            case Waveform::sine:
                v = static_cast<float>(std::sin(two_pi * phase));
                break;
            case Waveform::square:
                v = phase < 0.5 ? 1.0f : -1.0f;
                break;
            case Waveform::triangle:
                // Starts at the peak: phase 0 gives 1, phase 0.5 gives -1.
                v = static_cast<float>(4.0 * std::abs(phase - 0.5) - 1.0);
                break;
            case Waveform::saw:
                v = static_cast<float>(2.0 * phase - 1.0);
                break;
            case Waveform::noise:
                break;
            }
            // Accumulating phase, rather than computing it from t, keeps the wave continuous while
            // the frequency changes. The wrap keeps it in 0..1, as the shapes above require.
            phase += freq / sr;
            phase -= std::floor(phase);
        }
        double amp = seg.volume * shape.at(t);
        // With depth 0.4 the gain swings between 0.6 and 1.
        if (seg.tremolo.depth > 0)
            amp *= 1.0 - seg.tremolo.depth * (0.5 + 0.5 * std::sin(two_pi * seg.tremolo.rate * t));
        out[static_cast<std::size_t>(first + i)] += static_cast<float>(v * amp);
    }
}

} // namespace

AudioClip render(std::string name, const Patch& patch) {
    const auto frames = static_cast<std::size_t>(std::llround(patch.duration * AudioClip::sample_rate));
    std::vector<float> out(frames, 0.0f);
    std::uint32_t seed = patch.seed;
    for (const auto& seg : patch.segments) {
        render_segment(seg, seed, out);
        // The seed advances for tonal segments too, so inserting or reordering segments changes
        // the noise of later ones. Unsigned overflow simply wraps.
        seed = seed * 1664525u + 1013904223u; // each voice its own noise
    }
    const auto master = static_cast<float>(patch.volume);
    for (auto& s : out)
        s = std::clamp(s * master, -1.0f, 1.0f);
    return AudioClip(std::move(name), 1, std::move(out));
}

} // namespace lp::synth
