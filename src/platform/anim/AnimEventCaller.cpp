/*
 * Delivers one clip event to the operations it names on an entity's own behaviours. The argument
 * is converted once, then offered to each active behaviour in component order. Two flags remember
 * whether the name was found and whether a call succeeded, and they choose the warning at the end.
 */
#include "platform/anim/AnimEventCaller.h"

#include "platform/core/Behaviour.h"
#include "platform/core/Log.h"

#include <set>

namespace lp {
namespace {

Value to_value(const AnimDefinition::Arg& arg) {
    return std::visit(
        [](const auto& v) -> Value {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, int>)
                return std::int32_t(v);
            else
                return v;
        },
        arg);
}

// Spawned crowds share names: one line per name and operation is enough to fix the data.
void warn_once(const Entity& target, const std::string& call, const char* why) {
    static std::set<std::string> warned;
    if (!warned.insert(target.name() + "\n" + call + "\n" + why).second) return;
    log::warn("animation event '{}' on '{}': {}", call, target.path(), why);
}

} // namespace

void AnimEventCaller::call(Entity& target, const AnimDefinition::Event& event) {
    const Value arg = to_value(event.arg);
    bool named = false;
    bool called = false;
    // An operation may destroy the target, so this reference is tested before each pass and again
    // before the warnings read the entity.
    Ref<Entity> keep(&target);
    // By index: an operation may add behaviours to the entity.
    for (std::size_t i = 0; keep && i < target.components().size(); ++i) {
        Behaviour* b = target.components()[i].get();
        if (!b->is_active_and_enabled() || !b->class_info()) continue;
        for (const OpInfo* op : b->class_info()->find_ops(event.call)) {
            named = true;
            // Overloads are tried in order, and the first that accepts the argument ends the
            // search for this behaviour; the next behaviour is still asked.
            if (op->invoke_value && op->invoke_value(*op, b, arg)) {
                called = true;
                break;
            }
        }
    }
    if (!keep) return;
    if (!named)
        warn_once(target, event.call, "no behaviour of the entity has an operation of that name");
    else if (!called)
        warn_once(target, event.call, "the operation takes another argument than the event gives");
}

} // namespace lp
