#pragma once
// Timed sequences: coroutines owned by a behaviour that wait between their steps for
// seconds of scaled game time, for the next frame, or for something to finish (a web
// request). Starting one runs its first step at once. All of a behaviour's sequences
// end when it is disabled or destroyed or when it stops them.
//
//   lp::Sequence Lamp::blink() { for (;;) { toggle(); co_await lp::wait(0.5f); } }
//   start_sequence(blink());
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace lp {

class Behaviour;

struct SequenceHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const SequenceHandle&) const = default;
};

struct WaitState {
    enum class Kind { none, seconds, frame, until } kind = Kind::none;
    double start_time = 0;      // scaled time when the wait began
    double seconds = 0;
    std::uint64_t start_frame = 0;
    std::function<bool()> done;  // Kind::until
};

class Sequence {
public:
    struct promise_type {
        WaitState wait;
        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : h_(h) {}
    Sequence(Sequence&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Sequence& operator=(Sequence&& o) noexcept;
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence();

    Handle release() {
        Handle h = h_;
        h_ = {};
        return h;
    }

private:
    Handle h_;
};

// Awaitables.
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitUntil {
    std::function<bool()> done;
    bool await_ready() const { return false; }
    void await_suspend(Sequence::Handle h);
    void await_resume() const noexcept {}
};

// Seconds of scaled game time; wait(0) resumes on the next frame.
inline WaitSeconds wait(float seconds) { return {seconds}; }
inline WaitNextFrame next_frame() { return {}; }
inline WaitUntil wait_until(std::function<bool()> done) { return {std::move(done)}; }
// Anything with `bool done() const` (a web request) can be waited for.
template <class R> WaitUntil wait_for(const std::shared_ptr<R>& r) {
    return {[r] { return !r || r->done(); }};
}

// Runs every live sequence whose wait is over. One per engine.
class SequenceScheduler {
public:
    ~SequenceScheduler();
    SequenceHandle start(Behaviour* owner, Sequence seq);
    void stop(Behaviour* owner, SequenceHandle h);
    void stop_all(Behaviour* owner);
    // Resumes the sequences whose wait ended; `time` is scaled time since start.
    void run(double time, std::uint64_t frame);
    void clear();
    std::size_t live_count() const;

    double time() const { return time_; }
    std::uint64_t frame() const { return frame_; }
    void set_clock(double time, std::uint64_t frame) {
        time_ = time;
        frame_ = frame;
    }

private:
    struct Entry {
        Sequence::Handle handle;
        Behaviour* owner = nullptr;
        std::uint64_t id = 0;
        bool running = false;
        bool stopped = false;
    };
    void resume(Entry& e);
    void finish(Entry& e);
    void compact();

    std::vector<std::unique_ptr<Entry>> entries_;
    std::uint64_t next_id_ = 1;
    double time_ = 0;
    std::uint64_t frame_ = 0;
    bool dirty_ = false;
};

} // namespace lp
