#pragma once
// The store the running game writes its progress to. The runner opens it (--store,
// or the default file) and installs it; code that runs without one (unit tests) gets
// an in-memory store.
#include "platform/store/Store.h"

namespace lp {

Store& progress();
void set_progress(Store* store);

} // namespace lp
