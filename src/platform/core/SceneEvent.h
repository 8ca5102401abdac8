#pragma once
// A scene event: an ordered list of calls set in the scene file, raised by code at
// fixed moments. Each call names a target (an entity, or a behaviour on it) and an
// operation with constant arguments; a call marked "dynamic" takes the value the
// event is raised with instead. Code may add listeners. Events are values: they can
// be copied, kept in lists and installed as a button's click list.
//
// In a scene file:
//   "OnWin": [ {"call": "/Canvas/WinPanel.set_active", "args": [true]},
//              {"call": "/GameSystem#GameSystem.Info_TambahKoin", "args": [25]},
//              {"call": "#KumpulanSuara.PanggilSuara", "args": [2]},
//              {"call": ".#Lamp.v_SetBrightness", "dynamic": true} ]
#include "platform/core/Reflect.h"

#include <functional>
#include <string>
#include <vector>

namespace lp {

class SceneEvent {
public:
    struct Call {
        Ref<Object> target;
        std::string text;  // "PATH#Type.op", kept for dumps and messages
        BoundCall bound;
        const OpInfo* op = nullptr;  // for dynamic calls
        bool dynamic = false;
    };
    using Listener = std::function<void(const Value&)>;

    void raise() const { raise(Value{}); }
    void raise(const Value& arg) const;

    void add_listener(Listener l) { listeners_.push_back(std::move(l)); }
    void clear_listeners() { listeners_.clear(); }
    void add_call(Call c) { calls_.push_back(std::move(c)); }
    void clear() {
        calls_.clear();
        listeners_.clear();
    }
    const std::vector<Call>& calls() const { return calls_; }
    std::size_t listener_count() const { return listeners_.size(); }
    bool empty() const { return calls_.empty() && listeners_.empty(); }

    static const TypeDesc* lp_type_desc();

private:
    std::vector<Call> calls_;
    std::vector<Listener> listeners_;
};

// Resolves "PATH#Type.op" or "PATH.op" (an operation of the entity itself) to a
// target object and its class. Shared by scene events, scripts and animation events.
struct CallTarget {
    Object* object = nullptr;
    const ClassInfo* cls = nullptr;
    std::string op;
    std::string error;
};
CallTarget resolve_call_target(std::string_view text, const LoadContext& ctx);

} // namespace lp
