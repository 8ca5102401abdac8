#pragma once
// Plays an input script against the running engine, one frame at a time, before
// the frame's input is read.
#include "platform/runner/InputScript.h"

#include <string>
#include <vector>

namespace lp {
class Engine;
class Store;
} // namespace lp

namespace lp::runner {

class ScriptPlayer {
public:
    ScriptPlayer(InputScript script, double dt) : script_(std::move(script)), dt_(dt) {}

    // Runs the steps due at this frame (index counts from 0).
    void on_frame(Engine& engine, std::uint64_t frame_index);
    bool finished(std::uint64_t frame_index) const;

    int failures() const { return failures_; }
    // A step that could not run (unknown path or operation): the run stops with status 2.
    bool broken() const { return !broken_message_.empty(); }
    const std::string& broken_message() const { return broken_message_; }
    void set_store(Store* s) { store_ = s; }

private:
    struct Pointer {
        int id;
        std::string target;
        double until;       // release time
        float dx = 0, dy = 0;  // drag total
        double start = 0;
        bool drag = false;
        bool click_on_release = true;
        float moved_x = 0, moved_y = 0;
    };
    void run_step(Engine& engine, const ScriptStep& s, double now);
    void pointer_down(Engine& engine, Pointer& p);
    void pointer_up(Engine& engine, const Pointer& p);
    void expect(Engine& engine, const ScriptStep& s);
    void fail_step(const ScriptStep& s, const std::string& why);

    InputScript script_;
    double dt_;
    std::size_t next_ = 0;
    std::vector<Pointer> pointers_;
    int next_pointer_id_ = 9000;  // script pointers never clash with real touches
    int failures_ = 0;
    std::string broken_message_;
    Store* store_ = nullptr;
};

} // namespace lp::runner
