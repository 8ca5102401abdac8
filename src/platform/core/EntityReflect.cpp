// Operations of the entity itself that scene events and scripts can call
// ("/Canvas/Panel.set_active").
#include "platform/core/Entity.h"
#include "platform/core/Reflect.h"
#include "platform/core/Scene.h"

namespace lp {

const ClassInfo* Entity::class_info() const {
    // The lookup runs on the first call only and its result is kept, so "Entity" must be
    // registered by then.
    static const ClassInfo* cls = reflect::find_class("Entity");
    return cls;
}

void Entity::destroy() {
    // An entity without a scene is left as it is.
    if (scene_) scene_->destroy(this);
}

void Entity::destroy_after(float seconds) {
    if (scene_) scene_->destroy(this, seconds);
}

} // namespace lp

static const lp::Registrar entity_registrar{[] {
    lp::ClassInfo& info = lp::detail::add_record_class<lp::Entity>("Entity");
    // The cast gives null for an object that is not an Entity.
    info.from_object = [](lp::Object* o) -> void* { return dynamic_cast<lp::Entity*>(o); };
    lp::ClassBuilder<lp::Entity> c(info);
    c.op<&lp::Entity::set_active>("set_active");
    c.op<&lp::Entity::destroy>("destroy");
    c.op<&lp::Entity::destroy_after>("destroy_after");
    // set_tag is named through a cast because a template argument must pick one exact overload.
    c.op<static_cast<void (lp::Entity::*)(std::string)>(&lp::Entity::set_tag)>("set_tag");
    c.op<&lp::Entity::set_layer>("set_layer");
}};
