#pragma once
// Runs every tween of the game once a frame, after the every-frame calls. A tween
// moves one value from wherever it is when the tween starts to an end value, through
// a getter and a setter, so it knows nothing of entities: the entity layer hands in
// closures and a target key. Tweens run in creation order, so when two drive the
// same value the newest one wins the frame.
#include "platform/core/Math.h"
#include "platform/tween/TweenHandle.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

namespace lp {

class TweenManager {
public:
    template <class T> using Getter = std::function<T()>;
    template <class T> using Setter = std::function<void(T)>;

    // T is float, Vec2, Vec3, Vec4, Color or Quat. A Quat tween turns the shortest way
    // to the end orientation. A duration of 0 (or less) puts the end value at the
    // next update. Empty getter or setter: nothing starts (empty handle, a warning).
    template <class T> TweenHandle to(Getter<T> get, Setter<T> set, T end, float duration);

    // scaled_dt drives ordinary tweens, unscaled_dt the ones marked unscaled. A clock
    // that does not move (0, e.g. at time scale 0) leaves its tweens exactly as they are.
    void update(float scaled_dt, float unscaled_dt);

    // Ends every tween started with this target key; no completion calls.
    void kill_target(std::uint64_t key);
    void kill_all();
    // Tweens still running (killed ones stop counting at once).
    std::size_t running_count() const;

private:
    friend class TweenHandle;
    enum class Kind : std::uint8_t { scalar, vec2, vec3, vec4, rotation };

    // Every value kind travels as four floats; a rotation as (x, y, z, w).
    struct Entry {
        Kind kind = Kind::scalar;
        std::uint32_t slot = 0;
        std::function<Vec4()> get;
        std::function<void(const Vec4&)> set;
        Vec4 end{0.0f};
        Vec4 from{0.0f};
        Vec4 to{0.0f};
        float duration = 0;
        float delay = 0;
        float elapsed = 0;
        Ease ease = default_ease;
        TweenLoop loop = TweenLoop::restart;
        int passes = 1;  // negative: endless
        int pass = 0;
        bool started = false;
        bool unscaled = false;
        bool killed = false;
        bool done = false;
        std::uint64_t target = 0;
        std::function<bool()> alive;
        std::function<void()> complete;
    };
    struct Slot {
        std::uint32_t generation = 1;
        std::uint32_t index = 0;  // into entries_ while in use
        bool used = false;
    };

    TweenHandle add(Entry entry);
    Entry* find(std::uint32_t slot, std::uint32_t generation);
    const Entry* find(std::uint32_t slot, std::uint32_t generation) const;
    void advance(Entry& e, float dt);
    void begin(Entry& e);
    void next_pass(Entry& e);
    static Vec4 value_at(const Entry& e, float eased);
    void compact();

    // A deque so that tweens started from inside a setter or completion call never
    // move the one being run.
    std::deque<Entry> entries_;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_slots_;
};

} // namespace lp
