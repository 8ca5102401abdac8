#pragma once
// Hands animation events to the game: an event names an operation, and every enabled
// behaviour of the animated entity that has an operation of that name is called with
// the event's one constant argument. Only the entity's own behaviours are called,
// never its parents': a character model whose clips must reach the player behaviour
// above it carries a small forwarding behaviour of the game's own.
#include "platform/anim/AnimDefinition.h"

namespace lp {

class Entity;

class AnimEventCaller {
public:
    // An event no behaviour answers (or none with a fitting argument) is logged once
    // per entity name and operation, and otherwise ignored.
    static void call(Entity& target, const AnimDefinition::Event& event);
};

} // namespace lp
