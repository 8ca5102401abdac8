/*
 * Advances tweens once per update and writes their values through setters. A typed start is packed
 * into a four-float entry, so one loop serves all kinds. An entry waits out its delay in advance,
 * reads its start value in begin, then goes pass by pass until it is done or killed, and compact
 * removes it. Handles reach entries through slots: a slot's index follows its entry when that
 * moves, and its generation changes when the entry is removed.
 */
#include "platform/tween/TweenManager.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace lp {
namespace {

// A pass this short per frame would spin the loop below for ever; past this many
// passes in one update the rest of the frame's time is dropped.
constexpr int max_passes_per_update = 1024;

// The quaternion constructor takes w first, while the packed form keeps it last.
Quat as_quat(const Vec4& v) { return Quat(v.w, v.x, v.y, v.z); }
Vec4 as_vec(const Quat& q) { return Vec4(q.x, q.y, q.z, q.w); }

// Has no general definition, so a type without a packing of its own fails to compile.
template <class T> struct Packing;
template <> struct Packing<float> {
    static Vec4 pack(float v) { return Vec4(v, 0, 0, 0); }
    static float unpack(const Vec4& v) { return v.x; }
};
template <> struct Packing<Vec2> {
    static Vec4 pack(const Vec2& v) { return Vec4(v, 0, 0); }
    static Vec2 unpack(const Vec4& v) { return Vec2(v); }
};
template <> struct Packing<Vec3> {
    static Vec4 pack(const Vec3& v) { return Vec4(v, 0); }
    static Vec3 unpack(const Vec4& v) { return Vec3(v); }
};
template <> struct Packing<Vec4> {
    static Vec4 pack(const Vec4& v) { return v; }
    static Vec4 unpack(const Vec4& v) { return v; }
};
template <> struct Packing<Color> {
    static Vec4 pack(const Color& c) { return c.vec(); }
    static Color unpack(const Vec4& v) { return Color{v.x, v.y, v.z, v.w}; }
};
template <> struct Packing<Quat> {
    static Vec4 pack(const Quat& q) { return as_vec(q); }
    static Quat unpack(const Vec4& v) { return as_quat(v); }
};

} // namespace

template <class T> TweenHandle TweenManager::to(Getter<T> get, Setter<T> set, T end, float duration) {
    if (!get || !set) {
        log::warn("tween not started: it needs both a getter and a setter");
        return {};
    }
    Entry e;
    if constexpr (std::is_same_v<T, float>) e.kind = Kind::scalar;
    else if constexpr (std::is_same_v<T, Vec2>) e.kind = Kind::vec2;
    else if constexpr (std::is_same_v<T, Vec3>) e.kind = Kind::vec3;
    else if constexpr (std::is_same_v<T, Quat>) e.kind = Kind::rotation;
    else e.kind = Kind::vec4;
    e.get = [g = std::move(get)] { return Packing<T>::pack(g()); };
    e.set = [s = std::move(set)](const Vec4& v) { s(Packing<T>::unpack(v)); };
    e.end = Packing<T>::pack(end);
    // Rotations are stored at unit length, since value_at reads the half angle straight from w.
    if constexpr (std::is_same_v<T, Quat>) {
        // A zero quaternion is no orientation; read it as "unrotated".
        e.end = glm::length(end) > 1e-6f ? as_vec(glm::normalize(end)) : Vec4(0, 0, 0, 1);
    }
    // An infinite duration would never finish, so anything not finite counts as 0, as a negative
    // one does.
    e.duration = std::isfinite(duration) ? std::max(0.0f, duration) : 0.0f;
    return add(std::move(e));
}

// Takes a freed slot before growing the table. A reused slot keeps the generation raised at its
// last removal, so old handles to it stay dead.
TweenHandle TweenManager::add(Entry entry) {
    std::uint32_t slot;
    if (!free_slots_.empty()) {
        slot = free_slots_.back();
        free_slots_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back(Slot{});
    }
    entry.slot = slot;
    slots_[slot].used = true;
    slots_[slot].index = static_cast<std::uint32_t>(entries_.size());
    entries_.push_back(std::move(entry));
    return TweenHandle(this, slot, slots_[slot].generation);
}

// The pointer holds only until the next compact, which may shift entries, so look it up again
// rather than keep it.
TweenManager::Entry* TweenManager::find(std::uint32_t slot, std::uint32_t generation) {
    if (slot >= slots_.size() || !slots_[slot].used || slots_[slot].generation != generation) return nullptr;
    return &entries_[slots_[slot].index];
}

const TweenManager::Entry* TweenManager::find(std::uint32_t slot, std::uint32_t generation) const {
    return const_cast<TweenManager*>(this)->find(slot, generation);
}

void TweenManager::update(float scaled_dt, float unscaled_dt) {
    // Tweens started during this update (from a setter or a completion call) wait for
    // the next one.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& e = entries_[i];
        if (e.done || e.killed) continue;
        if (e.alive && !e.alive()) {
            e.killed = true;  // the target is gone: end without touching it
            continue;
        }
        const float dt = e.unscaled ? unscaled_dt : scaled_dt;
        // Written as a negation so that NaN is skipped along with zero and negative steps.
        if (!(dt > 0.0f)) continue;
        advance(e, dt);
    }
    // Removal waits until the loop is over, because it shifts entries and would upset the index
    // and the reference in use.
    compact();
}

void TweenManager::begin(Entry& e) {
    e.started = true;
    e.elapsed = 0;
    e.pass = 0;
    e.from = e.get();
    e.to = e.end;
    if (e.kind == Kind::rotation) {
        // The shortest way: a rotation and its negation are the same orientation, so
        // pick the one on the near side of the start.
        if (glm::dot(e.from, e.to) < 0.0f) e.to = -e.to;
    }
}

// Plain values blend without a clamp, so an eased 1.1 between 0 and 10 gives 11. Rotations turn
// about one fixed axis by the eased share of the whole angle.
Vec4 TweenManager::value_at(const Entry& e, float eased) {
    if (e.kind != Kind::rotation) return e.from + (e.to - e.from) * eased;
    const Quat from = as_quat(e.from);
    const Quat turn = as_quat(e.to) * glm::conjugate(from);  // w >= 0: the short way round
    // For a unit quaternion w is the cosine of half the angle: 0.707 gives 45 degrees, a turn of
    // 90. The clamp keeps a w rounded past 1 from giving NaN.
    const float half = std::acos(std::clamp(turn.w, -1.0f, 1.0f));
    const float s = std::sin(half);
    // With next to no turn, the axis would come from a division by almost zero.
    if (s < 1e-6f) return e.from;
    const Vec3 axis = Vec3(turn.x, turn.y, turn.z) / s;
    // Eases that overshoot (back, elastic) turn past the end and come back.
    return as_vec(glm::normalize(glm::angleAxis(2.0f * half * eased, axis) * from));
}

// Sets from and to for the following pass. After 0 to 10, yoyo runs 10 to 0 and incremental 10 to
// 20, while restart changes nothing, so the value jumps back to 0.
void TweenManager::next_pass(Entry& e) {
    switch (e.loop) {
    case TweenLoop::restart: break;
    case TweenLoop::yoyo: std::swap(e.from, e.to); break;
    case TweenLoop::incremental:
        if (e.kind == Kind::rotation) {
            const Quat to = as_quat(e.to);
            // The turn made by the last pass, applied once more to its end: 0 to 90 degrees is
            // followed by 90 to 180. Normalising keeps rounding errors from piling up over many
            // passes.
            const Quat turn = to * glm::conjugate(as_quat(e.from));
            e.from = e.to;
            e.to = as_vec(glm::normalize(turn * to));
        } else {
            const Vec4 step = e.to - e.from;
            e.from = e.to;
            e.to += step;
        }
        break;
    }
}

void TweenManager::advance(Entry& e, float dt) {
    if (!e.started) {
        e.delay -= dt;
        if (e.delay > 0.0f) return;
        dt = -e.delay;  // what is left of the frame after the delay runs out
        e.delay = 0;
        begin(e);
    }
    e.elapsed += dt;
    // One step may cover several passes. With endless passes of 0.5, 0.4 elapsed and a step of
    // 0.7, the total of 1.1 ends two passes and leaves 0.1 in the third.
    for (int guard = 0;; ++guard) {
        if (e.duration > 0.0f && e.elapsed < e.duration) {
            e.set(value_at(e, apply_ease(e.ease, e.elapsed / e.duration)));
            return;
        }
        // Sets the end value itself rather than an eased one, so a pass lands exactly on it.
        e.set(e.to);
        if (e.killed) return;  // the setter killed its own tween
        ++e.pass;
        if (e.passes > 0 && e.pass >= e.passes) {
            // Marked before the call, so a handle asked from inside the completion already reads
            // as not running.
            e.done = true;
            if (e.complete) e.complete();
            return;
        }
        next_pass(e);
        // A zero-length pass takes one update each; an endless one would never end.
        if (e.duration <= 0.0f || guard >= max_passes_per_update) {
            e.elapsed = 0;
            return;
        }
        // Carries the time left over into the next pass, so loops keep their rhythm at any frame
        // rate.
        e.elapsed -= e.duration;
    }
}

// Closes gaps in place and keeps creation order: r reads each entry, w is where the next survivor
// goes. If B of A, B, C is dead, C moves to index 1 and its slot is pointed there.
void TweenManager::compact() {
    std::size_t w = 0;
    for (std::size_t r = 0; r < entries_.size(); ++r) {
        Entry& e = entries_[r];
        if (e.done || e.killed) {
            Slot& s = slots_[e.slot];
            s.used = false;
            ++s.generation;
            free_slots_.push_back(e.slot);
            continue;
        }
        // Moving an entry onto itself could lose its closures, hence the test.
        if (w != r) entries_[w] = std::move(e);
        slots_[entries_[w].slot].index = static_cast<std::uint32_t>(w);
        ++w;
    }
    entries_.resize(w);
}

// Entries given no target carry key 0, so that key matches all of them.
void TweenManager::kill_target(std::uint64_t key) {
    for (auto& e : entries_) {
        if (e.target == key) e.killed = true;
    }
}

void TweenManager::kill_all() {
    for (auto& e : entries_) e.killed = true;
}

std::size_t TweenManager::running_count() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.done && !e.killed; }));
}

// The template's body lives here and not in the header, so each type callers use must be
// instantiated here or it will not link.
template TweenHandle TweenManager::to<float>(Getter<float>, Setter<float>, float, float);
template TweenHandle TweenManager::to<Vec2>(Getter<Vec2>, Setter<Vec2>, Vec2, float);
template TweenHandle TweenManager::to<Vec3>(Getter<Vec3>, Setter<Vec3>, Vec3, float);
template TweenHandle TweenManager::to<Vec4>(Getter<Vec4>, Setter<Vec4>, Vec4, float);
template TweenHandle TweenManager::to<Color>(Getter<Color>, Setter<Color>, Color, float);
template TweenHandle TweenManager::to<Quat>(Getter<Quat>, Setter<Quat>, Quat, float);

} // namespace lp
