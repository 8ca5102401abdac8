/*
 * Ties web requests to the engine's life and settings: before_frame publishes what has finished,
 * the destructor shuts the worker down, and get_with_settings builds its options afresh on each
 * call.
 */
#include "platform/web/WebSystem.h"

#include "platform/core/Log.h"

namespace lp {

LP_SUBSYSTEM(WebSystem);

WebSystem::~WebSystem() {
    web::shutdown();
}

void WebSystem::before_frame(const Time&) {
    web::poll();
}

namespace web {

Options options_from_settings() {
    Options o;
    if (!Engine::exists()) return o;
    const Settings& s = Engine::current().settings();
    // A zero or negative value would mean "no limit" to the transfer; keep the default then.
    auto positive = [&](const char* key, double fallback) {
        const double v = s.get_number(key, fallback);
        // Also false for NaN, which therefore gets the fallback too.
        if (v > 0) return v;
        log::warn("web: setting {} must be above 0; using {}", key, fallback);
        return fallback;
    };
    // Each field's built-in default goes in as its own fallback, so the defaults stay defined in
    // Options alone.
    o.connect_timeout = positive("web.connect_timeout", o.connect_timeout);
    o.total_timeout = positive("web.total_timeout", o.total_timeout);
    o.max_bytes = static_cast<std::size_t>(positive("web.max_bytes", static_cast<double>(o.max_bytes)));
    return o;
}

std::shared_ptr<Request> get_with_settings(std::string url) {
    return get(std::move(url), options_from_settings());
}

} // namespace web
} // namespace lp
