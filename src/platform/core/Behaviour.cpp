/*
 * Gives behaviours their on/off switch and forwards timed sequences to the current engine's
 * scheduler, passing the behaviour as owner. It also registers the base class for reflection
 * during static initialisation.
 */
#include "platform/core/Behaviour.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace lp {

const std::string& Contact::other_tag() const {
    // Static because a reference is returned; a contact without an entity yields this empty
    // string.
    static const std::string none;
    return other ? other->tag() : none;
}

Behaviour::~Behaviour() = default;

void Behaviour::set_enabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    Scene* s = entity_ ? entity_->scene() : nullptr;
    // On this return only the flag has changed; Entity::add reads it after on_create to decide
    // whether to enable.
    if (!s || !created_ || !entity_->active_in_hierarchy()) return;
    if (on) s->enable_behaviour(this);
    else s->disable_behaviour(this);
}

SequenceHandle Behaviour::start_sequence(Sequence seq) {
    if (!Engine::exists()) return {};
    return Engine::current().sequences().start(this, std::move(seq));
}

void Behaviour::stop_sequence(SequenceHandle h) {
    if (Engine::exists()) Engine::current().sequences().stop(this, h);
}

void Behaviour::stop_all_sequences() {
    if (Engine::exists()) Engine::current().sequences().stop_all(this);
}

} // namespace lp

void lp::Behaviour::describe_base(ClassBuilder<Behaviour>& c) {
    c.field<&Behaviour::enabled_>("enabled");
    c.op<&Behaviour::set_enabled>("set_enabled");
}

static const lp::Registrar behaviour_registrar{[] {
    // Naming the class as its own base makes add_behaviour_class record void as the base type.
    lp::ClassBuilder<lp::Behaviour> b(lp::detail::add_behaviour_class<lp::Behaviour, lp::Behaviour>("Behaviour"));
    lp::Behaviour::describe_base(b);
}};
