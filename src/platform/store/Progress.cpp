/*
 * Hands out the installed store, or an in-memory one opened on first need while none is installed.
 */
#include "platform/store/Progress.h"

namespace lp {
namespace {
Store*& installed() {
    static Store* s = nullptr;
    return s;
}
} // namespace

Store& progress() {
    if (!installed()) {
        static std::unique_ptr<Store> fallback = Store::open(":memory:");
        return *fallback;
    }
    return *installed();
}

void set_progress(Store* store) {
    // The store is not owned here; null brings the fallback back.
    installed() = store;
}

} // namespace lp
