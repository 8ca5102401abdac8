/*
 * Reaches a tween's entry in the manager, looked up afresh on each call by slot and generation.
 * Once the tween is removed its slot's generation has moved on, so the lookup finds nothing, the
 * setters do nothing and running reads false.
 */
#include "platform/tween/TweenHandle.h"

#include "platform/tween/TweenManager.h"

#include <algorithm>

namespace lp {

bool TweenHandle::running() const {
    if (!manager_) return false;
    const auto* e = manager_->find(slot_, generation_);
    return e && !e->done && !e->killed;
}

void TweenHandle::kill() {
    if (!manager_) return;
    // Only marks the entry; the manager removes it at the end of an update, so a kill from inside
    // a setter or completion call does not pull the entry from under the running loop.
    if (auto* e = manager_->find(slot_, generation_)) e->killed = true;
}

TweenHandle& TweenHandle::ease(Ease value) {
    if (auto* e = manager_ ? manager_->find(slot_, generation_) : nullptr) e->ease = value;
    return *this;
}

TweenHandle& TweenHandle::delay(float seconds) {
    if (auto* e = manager_ ? manager_->find(slot_, generation_) : nullptr) {
        // After the start the delay is already spent, so a late change is ignored.
        if (!e->started) e->delay = std::max(0.0f, seconds);
    }
    return *this;
}

TweenHandle& TweenHandle::loops(int count, TweenLoop type) {
    if (auto* e = manager_ ? manager_->find(slot_, generation_) : nullptr) {
        // 0 passes would be a tween that never moves; read it as "once".
        e->passes = count < 0 ? -1 : std::max(1, count);
        e->loop = type;
    }
    return *this;
}

TweenHandle& TweenHandle::on_complete(std::function<void()> done) {
    if (auto* e = manager_ ? manager_->find(slot_, generation_) : nullptr) e->complete = std::move(done);
    return *this;
}

TweenHandle& TweenHandle::unscaled(bool on) {
    if (auto* e = manager_ ? manager_->find(slot_, generation_) : nullptr) e->unscaled = on;
    return *this;
}

TweenHandle& TweenHandle::target(std::uint64_t key, std::function<bool()> alive) {
    if (auto* e = manager_ ? manager_->find(slot_, generation_) : nullptr) {
        e->target = key;
        e->alive = std::move(alive);
    }
    return *this;
}

} // namespace lp
