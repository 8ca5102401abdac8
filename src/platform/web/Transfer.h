#pragma once
// What the main thread and the web worker share about one request. The worker owns
// the transfer fields while it runs; `result` is written once, before the transfer
// is handed back under the worker's lock; `published` belongs to the main thread.
#include "platform/web/Request.h"

#include <atomic>

namespace lp::web {

struct Transfer {
    Transfer(std::string url, Options options) : url(std::move(url)), options(options) {}

    const std::string url;
    const Options options;
    std::atomic<bool> cancelled{false};

    // Worker thread while running.
    std::string body;
    std::string status_text;
    bool over_cap = false;

    Result result;

    // Main thread.
    bool published = false;
};

} // namespace lp::web
