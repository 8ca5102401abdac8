#pragma once
// The engine: owns the scene, the clock, input, settings, the timed-sequence
// scheduler and the subsystems (physics, tweens, animation, audio, drawing) that the
// other platform modules plug in. One frame runs in this order:
//   read input; physics steps of 0.02 s of scaled time, as many as are due (at most
//   5), each: every-physics-step calls, simulation, contact calls; every-frame calls;
//   tweens; timed sequences whose wait is over; animation (events fire here);
//   after-every-frame calls; camera director; end of frame (destroys, scene load);
//   draw.
#include "platform/core/Input.h"
#include "platform/core/LoadErrors.h"
#include "platform/core/Scene.h"
#include "platform/core/Sequence.h"
#include "platform/core/Settings.h"
#include "platform/core/Time.h"

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace lp {

class Engine;

// A platform module that takes part in the frame. Subsystems are made for every
// engine from the factories registered with LP_SUBSYSTEM, in ascending order().
class Subsystem {
public:
    virtual ~Subsystem() = default;
    virtual int order() const { return 0; }
    virtual void on_engine_start(Engine&) {}
    virtual void on_scene_loaded(Scene&) {}
    virtual void on_scene_unloading(Scene&) {}
    virtual void feed_input(Input&) {}              // window and controllers, before input is read
    virtual void before_frame(const Time&) {}       // after input, before physics
    virtual void physics_step(float /*dt*/) {}        // simulation and contact calls
    virtual void after_update(const Time&) {}        // tweens
    virtual void after_sequences(const Time&) {}     // animation
    virtual void after_late_update(const Time&) {}   // camera director
    virtual void end_of_frame(const Time&) {}
    virtual void draw(const Time&) {}
};

struct EngineOptions {
    bool headless = true;
    std::uint64_t seed = 0;
    bool with_subsystems = true;
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of this process (the most recently made one still alive).
    static Engine& current();
    static bool exists();

    Scene& scene() { return *scene_; }
    Time& time() { return time_; }
    Input& input() { return input_; }
    Settings& settings() { return settings_; }
    SequenceScheduler& sequences() { return sequences_; }
    bool headless() const { return options_.headless; }
    const EngineOptions& options() const { return options_; }

    template <class T> T* subsystem() const {
        for (const auto& s : subsystems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }
    void add_subsystem(std::unique_ptr<Subsystem> s);

    // Loads a scene file (assets/scenes/NAME.json) right now, replacing the current
    // scene; persistent entities stay. On errors the current scene stays as it was.
    bool load_scene_now(const std::string& name, LoadErrors& errors);
    // Loads at the end of the current frame.
    void request_scene(const std::string& name) { pending_scene_ = name; }
    const std::string& active_scene_name() const { return scene_->name(); }

    // One frame with this much real time passed (seconds).
    void frame(float real_dt);
    void set_time_scale(float s) { time_.time_scale = s < 0 ? 0 : s; }

    // Called with every frame index right after input is read (scripts hook in here).
    std::function<void(Engine&)> on_frame_input;

private:
    void physics_steps();

    EngineOptions options_;
    std::unique_ptr<Scene> scene_;
    Time time_;
    Input input_;
    Settings settings_;
    SequenceScheduler sequences_;
    std::vector<std::unique_ptr<Subsystem>> subsystems_;
    std::string pending_scene_;
    double accumulator_ = 0;
    Engine* previous_ = nullptr;
};

namespace detail {
using SubsystemFactory = std::unique_ptr<Subsystem> (*)();
void register_subsystem(SubsystemFactory f);
struct SubsystemRegistrar {
    explicit SubsystemRegistrar(SubsystemFactory f) { register_subsystem(f); }
};
} // namespace detail

// Shorthands for behaviour code.
inline Engine& engine() { return Engine::current(); }
inline const Time& time() { return Engine::current().time(); }
inline Input& input() { return Engine::current().input(); }
inline Scene& scene() { return Engine::current().scene(); }

} // namespace lp

#define LP_SUBSYSTEM(T)                                                                                       \
    static const ::lp::detail::SubsystemRegistrar LP_CONCAT(lp_subsystem_, __LINE__){                         \
        []() -> std::unique_ptr<::lp::Subsystem> { return std::make_unique<T>(); }}
