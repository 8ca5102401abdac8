#pragma once
// The seam between the runner and a window: the window module registers a factory;
// a headless run uses none. The window feeds input and draws as engine subsystems;
// this interface covers what only the runner's loop knows about.
#include <memory>
#include <string>

namespace lp {
class Engine;
}

namespace lp::runner {

class FrontEnd {
public:
    virtual ~FrontEnd() = default;
    // Opens the window once the engine exists; false with a message when it cannot.
    virtual bool start(Engine& engine, std::string& error) = 0;
    virtual bool quit_requested() const = 0;
    virtual void after_frame(Engine& engine) = 0;  // present, pace the frame rate
    virtual bool screenshot(const std::string& file) = 0;
};

using FrontEndFactory = std::unique_ptr<FrontEnd> (*)(std::string& error);
void register_front_end(FrontEndFactory f);
// nullptr with a message when no window can be had.
std::unique_ptr<FrontEnd> make_front_end(std::string& error);

} // namespace lp::runner
