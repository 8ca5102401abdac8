/*
 * Runs coroutines step by step on the game's clock. A co_await stores what it waits for in the
 * coroutine's promise, and SequenceScheduler::run checks those waits and resumes the ones that are
 * over. The scheduler owns a coroutine frame from start until finish or clear destroys it. Ended
 * entries stay in the list with an empty handle until compact removes them, so loops over the list
 * keep working while sequences start or stop one another.
 */
#include "platform/core/Sequence.h"

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <exception>

namespace lp {

// Rethrows the current exception to learn its type, then swallows it. The coroutine then reaches
// its final suspend, so resume sees it as done and cleans up as usual.
void Sequence::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        log::error("a timed sequence stopped on an error: {}", e.what());
    } catch (...) {
        log::error("a timed sequence stopped on an unknown error");
    }
}

Sequence& Sequence::operator=(Sequence&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = {};
    }
    return *this;
}

// Destroys a frame that was never handed to a scheduler; release() leaves the handle empty.
Sequence::~Sequence() {
    if (h_) h_.destroy();
}

namespace {
SequenceScheduler& scheduler() { return Engine::current().sequences(); }
} // namespace

void WaitSeconds::await_suspend(Sequence::Handle h) const {
    auto& s = scheduler();
    auto& w = h.promise().wait;
    w.kind = WaitState::Kind::seconds;
    w.seconds = seconds;
    // Both marks come from the scheduler's clock, which run compares them with later.
    w.start_time = s.time();
    w.start_frame = s.frame();
}

void WaitNextFrame::await_suspend(Sequence::Handle h) const {
    auto& w = h.promise().wait;
    w.kind = WaitState::Kind::frame;
    w.start_frame = scheduler().frame();
}

void WaitUntil::await_suspend(Sequence::Handle h) {
    auto& w = h.promise().wait;
    w.kind = WaitState::Kind::until;
    w.start_frame = scheduler().frame();
    // Moved into the promise, where run can call it while the coroutine is suspended.
    w.done = std::move(done);
}

SequenceScheduler::~SequenceScheduler() { clear(); }

// Takes the frame over at once. If the owner is missing or inactive, the frame is destroyed before
// its first step and an empty handle is returned.
SequenceHandle SequenceScheduler::start(Behaviour* owner, Sequence seq) {
    Sequence::Handle h = seq.release();
    if (!h) return {};
    if (!owner || !owner->is_active_and_enabled()) {
        h.destroy();
        return {};
    }
    auto entry = std::make_unique<Entry>();
    entry->handle = h;
    entry->owner = owner;
    entry->id = next_id_++;
    // Entries are allocated singly, so this reference survives if the first step starts another
    // sequence and the list grows.
    Entry& e = *entry;
    entries_.push_back(std::move(entry));
    ++owner->sequences_;
    SequenceHandle handle{e.id};
    resume(e);
    return handle;
}

// While `running` is set, a stop only marks the entry, since a frame must not be destroyed while
// it executes. The mark takes effect here, once the coroutine reaches its next wait or its end.
void SequenceScheduler::resume(Entry& e) {
    e.running = true;
    e.handle.promise().wait.kind = WaitState::Kind::none;
    e.handle.resume();
    e.running = false;
    if (e.handle.done() || e.stopped) finish(e);
}

void SequenceScheduler::finish(Entry& e) {
    if (!e.handle) return;
    auto h = e.handle;
    // Emptied before the destroy below, because destructors of the coroutine's locals may call
    // back into the scheduler and must find this entry already ended.
    e.handle = {};
    if (e.owner) --e.owner->sequences_;
    e.owner = nullptr;
    dirty_ = true;
    h.destroy();
}

// Does nothing if the handle belongs to another owner or its sequence has ended.
void SequenceScheduler::stop(Behaviour* owner, SequenceHandle h) {
    if (!h) return;
    for (auto& e : entries_) {
        if (e->id != h.id || !e->handle || e->owner != owner) continue;
        if (e->running) e->stopped = true;
        else finish(*e);
        return;
    }
}

void SequenceScheduler::stop_all(Behaviour* owner) {
    if (!owner || owner->sequences_ == 0) return;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = *entries_[i];
        if (e.owner != owner || !e.handle) continue;
        if (e.running) e.stopped = true;
        else finish(e);
    }
}

void SequenceScheduler::run(double time, std::uint64_t frame) {
    time_ = time;
    frame_ = frame;
    // Goes by index because a resumed sequence may append entries. One that starts now and waits
    // has this frame as its start frame, so it is passed over until the next.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = *entries_[i];
        if (!e.handle || e.running || e.stopped) continue;
        const WaitState& w = e.handle.promise().wait;
        if (frame <= w.start_frame) continue;  // never resume in the frame the wait began
        bool ready = false;
        switch (w.kind) {
        // The small margin absorbs rounding: a 0.5 second wait begun at 1.0 is over from about
        // 1.499999.
        case WaitState::Kind::seconds: ready = time - w.start_time + 1e-6 >= w.seconds; break;
        case WaitState::Kind::frame: ready = true; break;
        case WaitState::Kind::until: ready = !w.done || w.done(); break;
        case WaitState::Kind::none: ready = true; break;
        }
        if (ready) resume(e);
    }
    compact();
}

void SequenceScheduler::compact() {
    if (!dirty_) return;
    bool any_running = std::any_of(entries_.begin(), entries_.end(), [](auto& e) { return e->running; });
    if (any_running) return;  // a sequence is on the stack: keep addresses until it returns
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](auto& e) { return !e->handle; }),
                   entries_.end());
    dirty_ = false;
}

// Destroys the frames without resuming them, so only the destructors of their locals run.
void SequenceScheduler::clear() {
    for (auto& e : entries_) {
        if (!e->handle) continue;
        if (e->owner) --e->owner->sequences_;
        e->owner = nullptr;
        auto h = e->handle;
        e->handle = {};
        h.destroy();
    }
    entries_.clear();
}

std::size_t SequenceScheduler::live_count() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](auto& e) { return e->handle; }));
}

} // namespace lp
