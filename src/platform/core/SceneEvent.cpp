/*
 * Reads lists of calls from scene files and runs them when an event is raised. read_event checks
 * each entry, has resolve_call_target turn its text into an object, a class and an operation name,
 * and then either binds fixed arguments or picks an operation that takes the raised value. raise
 * goes through the stored calls in order, followed by the listeners. Mistakes in the text thus
 * surface at load, while a target that has vanished is noticed at raise time.
 */
#include "platform/core/SceneEvent.h"

#include "platform/core/Behaviour.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace lp {

void SceneEvent::raise(const Value& arg) const {
    // Calls may change this event (a call that replaces a button's list): work on a copy.
    auto calls = calls_;
    auto listeners = listeners_;
    for (const auto& c : calls) {
        Object* o = c.target.get();
        if (!o) continue;  // the target is gone: skipped, as missing objects are
        // A dynamic call is given the raised value; a bound one already holds its arguments and
        // ignores it.
        if (c.dynamic && c.op) {
            if (!c.op->invoke_value(*c.op, o, arg)) log::warn("event call {} could not take its value", c.text);
        } else if (c.bound) {
            c.bound(o);
        }
    }
    for (const auto& l : listeners) l(arg);
}

// Returns either an object with its class, or a message in `error`. The operation name is only
// split off here; whether the class has it is checked by the caller.
CallTarget resolve_call_target(std::string_view text, const LoadContext& ctx) {
    CallTarget out;
    auto hash = text.find('#');
    std::string_view epath, rest;
    if (hash != std::string_view::npos) {
        epath = text.substr(0, hash);
        rest = text.substr(hash + 1);
        // The last dot separates the operation: "Door/Lock#Switch.toggle" gives path "Door/Lock",
        // type "Switch" and operation "toggle".
        auto dot = rest.rfind('.');
        if (dot == std::string_view::npos) {
            out.error = "expected PATH#Type.operation in '" + std::string(text) + "'";
            return out;
        }
        std::string type(rest.substr(0, dot));
        out.op = std::string(rest.substr(dot + 1));
        out.cls = reflect::find_class(type);
        if (!out.cls) {
            out.error = "unknown type '" + type + "'";
            return out;
        }
        if (epath.empty()) {
            // The first behaviour of that type in the scene, in scene order.
            if (ctx.roots)
                for (Entity* r : *ctx.roots) {
                    // The front of the vector is the top of the stack. Children go in at the front
                    // in their own order, so a root with children a (holding a1) and b is visited
                    // as root, a, a1, b.
                    std::vector<Entity*> stack{r};
                    while (!stack.empty() && !out.object) {
                        Entity* e = stack.front();
                        stack.erase(stack.begin());
                        for (const auto& c : e->components())
                            if (out.cls->from_object(c.get())) {
                                out.object = c.get();
                                break;
                            }
                        stack.insert(stack.begin(), e->children().begin(), e->children().end());
                    }
                    if (out.object) break;
                }
            if (!out.object) out.error = "no " + type + " in the scene";
            return out;
        }
        Entity* e = ctx.find_entity(epath);
        if (!e) {
            out.error = "no entity at '" + std::string(epath) + "'";
            return out;
        }
        for (const auto& c : e->components())
            if (out.cls->from_object(c.get())) {
                out.object = c.get();
                break;
            }
        if (!out.object) out.error = "no " + type + " on '" + std::string(epath) + "'";
        return out;
    }
    // Without '#' the target is the entity itself. "Door.open" gives "Door" and "open", "..open"
    // gives "." and "open", and ".open" is refused because its path is empty.
    auto dot = text.rfind('.');
    if (dot == std::string_view::npos || dot == 0) {
        out.error = "expected PATH.operation or PATH#Type.operation in '" + std::string(text) + "'";
        return out;
    }
    epath = text.substr(0, dot);
    out.op = std::string(text.substr(dot + 1));
    // "./op" style paths: a lone "." names the holder itself.
    Entity* e = ctx.find_entity(epath);
    if (!e) {
        out.error = "no entity at '" + std::string(epath) + "'";
        return out;
    }
    out.object = e;
    out.cls = e->class_info();
    return out;
}

namespace {

bool read_event(const TypeDesc&, void* dst, const json& j, const LoadContext& ctx, const std::string& path) {
    auto* ev = static_cast<SceneEvent*>(dst);
    // Emptied first, so the list read here replaces the earlier calls; null simply leaves the
    // event empty.
    ev->clear();
    if (j.is_null()) return true;
    if (!j.is_array()) {
        ctx.error(path, std::string("expected a list of calls, found ") + j.type_name());
        return false;
    }
    // A bad entry clears ok and is skipped, but reading goes on: the remaining errors are reported
    // too and good entries are still added.
    bool ok = true;
    for (std::size_t i = 0; i < j.size(); ++i) {
        std::string p = path + "/" + std::to_string(i);
        const json& c = j[i];
        if (!c.is_object() || !c.contains("call") || !c["call"].is_string()) {
            ctx.error(p, "expected {\"call\": \"PATH#Type.operation\", \"args\": [...]}");
            ok = false;
            continue;
        }
        // An unknown key fails the read without dropping the entry, so its call text is still
        // checked. The "//" key is accepted and ignored.
        for (auto it = c.begin(); it != c.end(); ++it)
            if (it.key() != "call" && it.key() != "args" && it.key() != "dynamic" && it.key() != "//") {
                ctx.error(p + "/" + it.key(), "unknown key '" + it.key() + "' in an event call");
                ok = false;
            }
        std::string text = c["call"].get<std::string>();
        CallTarget t = resolve_call_target(text, ctx);
        if (!t.object || !t.cls) {
            ctx.error(p + "/call", t.error.empty() ? "cannot resolve '" + text + "'" : t.error);
            ok = false;
            continue;
        }
        SceneEvent::Call call;
        call.target = t.object;
        call.text = text;
        call.dynamic = c.value("dynamic", false);
        if (call.dynamic) {
            auto ops = t.cls->find_ops(t.op);
            // If several overloads take one argument, the last one in the list is used. Any "args"
            // in the entry play no part in a dynamic call.
            for (const OpInfo* o : ops)
                if (o->params.size() == 1) call.op = o;
            if (!call.op) {
                ctx.error(p + "/call", "no one-argument operation '" + t.op + "' on " + t.cls->name);
                ok = false;
                continue;
            }
        } else {
            // Missing "args" become an empty array, which bind_impl counts as 0 arguments and so
            // suits an operation without parameters.
            json args = c.contains("args") ? c["args"] : json::array();
            call.bound = reflect::bind_call(*t.cls, t.op, args, ctx, p);
            // An empty result means the binding failed, as bind_impl does on a wrong count or an
            // unreadable argument.
            if (!call.bound) {
                ok = false;
                continue;
            }
        }
        ev->add_call(std::move(call));
    }
    return ok;
}

// Gives one string per call, in list order, without the arguments.
json write_event(const TypeDesc&, const void* src) {
    json a = json::array();
    for (const auto& c : static_cast<const SceneEvent*>(src)->calls()) a.push_back(c.text);
    return a;
}

} // namespace

const TypeDesc* SceneEvent::lp_type_desc() {
    // Built on first use and kept for the whole run, so the returned pointer stays valid and is
    // the same for every caller.
    static const TypeDesc d = [] {
        TypeDesc t;
        t.kind = Kind::Event;
        t.name = "event";
        t.read = read_event;
        t.write = write_event;
        return t;
    }();
    return &d;
}

} // namespace lp
