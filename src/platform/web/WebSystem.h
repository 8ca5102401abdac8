#pragma once
// The web's part of the frame: finished requests become visible at the frame
// boundary, before any behaviour runs, so a sequence waiting for one resumes in the
// same frame for everyone. Everything in flight is cancelled when the engine ends.
// The options of get_with_settings() come from the settings web.connect_timeout,
// web.total_timeout (seconds) and web.max_bytes, read when the request starts (so a
// --set given after the engine was made still counts).
#include "platform/core/Engine.h"
#include "platform/web/Request.h"

namespace lp {

class WebSystem : public Subsystem {
public:
    ~WebSystem() override;
    int order() const override { return -100; }  // before every subsystem that may look at a result
    void before_frame(const Time&) override;
};

namespace web {

// The options the settings give (the built-in defaults where a setting is missing or
// out of range). Without an engine: the built-in defaults.
Options options_from_settings();
// get() with those options: what game code uses for its addresses.
std::shared_ptr<Request> get_with_settings(std::string url);

} // namespace web
} // namespace lp
