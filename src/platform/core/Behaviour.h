#pragma once
// A behaviour is a component on an entity that the engine calls at fixed moments:
// created once when its entity is first active in the hierarchy, enabled, its first
// frame, every frame, every physics step, after every frame, on contacts and pointer
// events, disabled, destroyed. Hooks are public virtuals; a class that does not
// override one is never called for it.
#include "platform/core/Entity.h"
#include "platform/core/Reflect.h"
#include "platform/core/Sequence.h"

#include <string>

namespace lp {

class Engine;

// What a contact hands to both sides: the other collider's entity, read at the
// moment of the event (so its tag is the current one).
struct Contact {
    Entity* other = nullptr;
    Behaviour* other_collider = nullptr;
    Vec3 point{0};
    Vec3 normal{0};
    const std::string& other_tag() const;
};

struct PointerEvent {
    int pointer_id = 0;
    Vec2 position{0};  // pixels, origin bottom-left
    Vec2 delta{0};
    int button = 0;
};

class Behaviour : public Object {
public:
    Behaviour() = default;
    ~Behaviour() override;

    const ClassInfo* class_info() const override { return class_; }

    Entity& entity() const { return *entity_; }
    Entity* entity_ptr() const { return entity_; }
    const std::string& name() const { return entity_->name(); }
    const std::string& tag() const { return entity_->tag(); }

    bool enabled() const { return enabled_; }
    void set_enabled(bool on);
    // Created, enabled, and on an entity active in the hierarchy.
    bool is_active_and_enabled() const { return live_; }
    bool started() const { return started_; }

    // ---- hooks
    virtual void on_create() {}
    virtual void on_enable() {}
    virtual void on_start() {}
    virtual void on_update() {}
    virtual void on_late_update() {}
    virtual void on_fixed_update() {}
    virtual void on_disable() {}
    virtual void on_destroy() {}
    virtual void on_trigger_enter(const Contact&) {}
    virtual void on_trigger_stay(const Contact&) {}
    virtual void on_trigger_exit(const Contact&) {}
    virtual void on_collision_enter(const Contact&) {}
    virtual void on_collision_stay(const Contact&) {}
    virtual void on_pointer_down(const PointerEvent&) {}
    virtual void on_pointer_up(const PointerEvent&) {}
    virtual void on_pointer_click(const PointerEvent&) {}
    virtual void on_pointer_drag(const PointerEvent&) {}

    // ---- timed sequences (coroutines owned by this behaviour)
    // Runs the first step at once. Does nothing (and returns an empty handle) when
    // this behaviour is not active and enabled.
    SequenceHandle start_sequence(Sequence seq);
    void stop_sequence(SequenceHandle h);
    void stop_all_sequences();

    // ---- conveniences
    template <class T> T* get() const { return entity_->get<T>(); }
    template <class T> T* get_in_children(bool include_inactive = false) const {
        return entity_->get_in_children<T>(include_inactive);
    }
    template <class T> T* get_in_parents() const { return entity_->get_in_parents<T>(); }

    // Set by the class registry when the behaviour is made.
    void set_class(const ClassInfo* c) { class_ = c; }
    // The base class's own reflected field "enabled" (read by scripts; a scene file may
    // set it to start a behaviour switched off).
    static void describe_base(ClassBuilder<Behaviour>& c);

private:
    friend class Scene;
    friend class Entity;
    friend class SequenceScheduler;
    Entity* entity_ = nullptr;
    const ClassInfo* class_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool live_ = false;     // on_enable called and not yet disabled
    bool started_ = false;
    bool start_queued_ = false;
    bool destroyed_ = false;
    int sequences_ = 0;
};

namespace detail {

template <class T, class B> ClassInfo& add_behaviour_class(std::string name) {
    static_assert(std::is_base_of_v<Behaviour, T>, "LP_BEHAVIOUR types derive from lp::Behaviour");
    ClassInfo info;
    info.name = std::move(name);
    info.type = typeid(T);
    info.pointer_type = typeid(T*);
    info.base_type = std::is_same_v<T, B> ? std::type_index(typeid(void)) : std::type_index(typeid(B));
    info.is_behaviour = true;
    info.from_object = [](Object* o) -> void* { return dynamic_cast<T*>(o); };
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        info.create = []() -> Behaviour* { return new T(); };
    }
    using Plain = void (Behaviour::*)();
    if (!std::is_same_v<decltype(&T::on_update), Plain>) info.hooks |= hook_update;
    if (!std::is_same_v<decltype(&T::on_late_update), Plain>) info.hooks |= hook_late_update;
    if (!std::is_same_v<decltype(&T::on_fixed_update), Plain>) info.hooks |= hook_fixed_update;
    if (!std::is_same_v<decltype(&T::on_start), Plain>) info.hooks |= hook_start;
    using PointerHook = void (Behaviour::*)(const PointerEvent&);
    if (!std::is_same_v<decltype(&T::on_pointer_down), PointerHook> ||
        !std::is_same_v<decltype(&T::on_pointer_up), PointerHook> ||
        !std::is_same_v<decltype(&T::on_pointer_click), PointerHook> ||
        !std::is_same_v<decltype(&T::on_pointer_drag), PointerHook>)
        info.hooks |= hook_pointer;
    return reflect::add_class(std::move(info));
}

} // namespace detail
} // namespace lp

#include "platform/core/EntityFind.h"
