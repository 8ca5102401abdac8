#include "platform/anim/ClipCursor.h"

#include <algorithm>

namespace lp {
namespace {

// A clip shorter than a frame could loop hundreds of times in one step; past this
// many passes the rest of the step is dropped.
constexpr int max_passes_per_step = 64;

void collect(const AnimDefinition::Clip& clip, float from, float to, bool include_to,
             std::vector<const AnimDefinition::Event*>& passed) {
    for (const auto& e : clip.events) {
        if (e.time < from) continue;
        if (e.time > to || (e.time == to && !include_to)) break;
        passed.push_back(&e);
    }
}

} // namespace

void ClipCursor::advance(const AnimDefinition::Clip& clip, float step, bool loop,
                         std::vector<const AnimDefinition::Event*>& passed) {
    if (finished_ || !(step > 0.0f)) return;
    const float length = clip.length;
    if (length <= 0.0f) {
        // Nothing to play through: one pass that ends at once.
        collect(clip, 0.0f, 0.0f, true, passed);
        finished_ = true;
        return;
    }
    float from = time_;
    float left = step;
    for (int guard = 0;; ++guard) {
        const float to = from + left;
        if (to < length) {
            collect(clip, from, to, false, passed);
            time_ = to;
            return;
        }
        collect(clip, from, length, true, passed);
        left = to - length;
        if (!loop) {
            time_ = length;
            finished_ = true;
            return;
        }
        ++pass_;
        from = 0.0f;
        if (guard >= max_passes_per_step) {
            time_ = 0.0f;
            return;
        }
    }
}

float ClipCursor::normalised(const AnimDefinition::Clip& clip) const {
    if (finished_ || clip.length <= 0.0f) return static_cast<float>(pass_) + 1.0f;
    return static_cast<float>(pass_) + time_ / clip.length;
}

Vec3 ClipCursor::sample(const std::vector<AnimDefinition::Key>& keys, float time, AnimDefinition::Interp interp) {
    if (keys.empty()) return Vec3(0.0f);
    if (!(time > keys.front().time)) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const AnimDefinition::Key& k) { return t < k.time; });
    const std::size_t b = static_cast<std::size_t>(next - keys.begin());
    const std::size_t a = b - 1;
    const float span = keys[b].time - keys[a].time;
    const float s = span > 0.0f ? (time - keys[a].time) / span : 1.0f;
    if (interp == AnimDefinition::Interp::linear) return keys[a].value + (keys[b].value - keys[a].value) * s;
    // Smooth: a curve through every key whose slope at a key follows its neighbours;
    // it comes to rest at the first and the last key.
    auto slope = [&](std::size_t i) -> Vec3 {
        if (i == 0 || i + 1 >= keys.size()) return Vec3(0.0f);
        const float dt = keys[i + 1].time - keys[i - 1].time;
        return dt > 0.0f ? (keys[i + 1].value - keys[i - 1].value) / dt : Vec3(0.0f);
    };
    const float s2 = s * s;
    const float s3 = s2 * s;
    return (2 * s3 - 3 * s2 + 1) * keys[a].value + (s3 - 2 * s2 + s) * span * slope(a) +
           (-2 * s3 + 3 * s2) * keys[b].value + (s3 - s2) * span * slope(b);
}

} // namespace lp
