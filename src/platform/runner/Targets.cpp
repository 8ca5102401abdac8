/*
 * Finds entities, behaviours and reflected fields in the current engine's scene from short text
 * names. split_field cuts a name into target and field, resolve_target looks up the target, and
 * resolve_field follows the field from the behaviour it found; read_text uses all three to reach a
 * string. Failures come back as message text beside an empty result. No lookup is cached, so a
 * name is searched for in the scene as it stands at the call.
 */
#include "platform/runner/Targets.h"

#include "platform/core/Engine.h"
#include "platform/ui/Label.h"

namespace lp::runner {

Target resolve_target(std::string_view text) {
    Target t;
    Scene& scene = Engine::current().scene();
    auto hash = text.find('#');
    std::string_view path = hash == std::string_view::npos ? text : text.substr(0, hash);
    if (hash == std::string_view::npos) {
        t.entity = scene.find_path(path);
        if (!t.entity) t.error = "no entity at '" + std::string(path) + "'";
        return t;
    }
    std::string type(text.substr(hash + 1));
    const ClassInfo* cls = reflect::find_class(type);
    if (!cls) {
        t.error = "unknown type '" + type + "'";
        return t;
    }
    if (path.empty()) {
        // The search takes in inactive behaviours as well, so a type still resolves when its only
        // instance is switched off.
        auto all = scene.find_all(cls, true);
        if (all.empty()) {
            t.error = "no " + type + " in the scene";
            return t;
        }
        // Prefer an active one: the first in scene order.
        t.behaviour = all.front();
        for (Behaviour* b : all)
            if (b->is_active_and_enabled()) {
                t.behaviour = b;
                break;
            }
        t.entity = &t.behaviour->entity();
        return t;
    }
    t.entity = scene.find_path(path);
    if (!t.entity) {
        t.error = "no entity at '" + std::string(path) + "'";
        return t;
    }
    // Takes the first component in list order that the class accepts. If none matches, entity is
    // already set while behaviour stays null, so callers must test the pointer they need.
    for (const auto& c : t.entity->components())
        if (cls->from_object(c.get())) {
            t.behaviour = c.get();
            return t;
        }
    t.error = "no " + type + " on '" + std::string(path) + "'";
    return t;
}

// The dot is searched for only after the '#', so dots in an entity path are left alone.
// "#GameSystem.pos.x" gives {"#GameSystem", "pos.x"}; a text without '#' has an empty field.
std::pair<std::string, std::string> split_field(std::string_view text) {
    auto hash = text.find('#');
    if (hash == std::string_view::npos) return {std::string(text), {}};
    auto dot = text.find('.', hash);
    if (dot == std::string_view::npos) return {std::string(text), {}};
    return {std::string(text.substr(0, dot)), std::string(text.substr(dot + 1))};
}

reflect::FieldCursor resolve_field(std::string_view text, std::string& error) {
    auto [target, field] = split_field(text);
    if (field.empty()) {
        error = "expected TARGET#Type.field in '" + std::string(text) + "'";
        return {};
    }
    Target t = resolve_target(target);
    if (!t.behaviour) {
        error = t.error.empty() ? "'" + target + "' names no behaviour" : t.error;
        return {};
    }
    auto cur = reflect::find_path(t.behaviour, field);
    if (!cur) error = cur.error;
    return cur;
}

std::optional<std::string> read_text(std::string_view target, std::string& error) {
    auto [t, field] = split_field(target);
    if (!field.empty()) {
        auto cur = resolve_field(target, error);
        if (!cur) return std::nullopt;
        if (cur.type->kind == Kind::String) return *static_cast<std::string*>(cur.address);
        // A reference is read as Ref<Object> and then narrowed by dynamic_cast, so an empty
        // reference and one to something else end in the same error.
        if (cur.type->kind == Kind::ObjectRef) {
            Object* o = static_cast<Ref<Object>*>(cur.address)->get();
            if (auto* l = dynamic_cast<Label*>(o)) return l->text;
            error = "the field holds no label";
            return std::nullopt;
        }
        error = "the field is not text";
        return std::nullopt;
    }
    Target tg = resolve_target(t);
    if (!tg.entity) {
        error = tg.error;
        return std::nullopt;
    }
    // Without a '#' the behaviour is null and this cast gives null too, so the entity's own label
    // is tried next. The same fallback serves a named behaviour that is no label itself.
    if (auto* l = dynamic_cast<Label*>(tg.behaviour)) return l->text;
    if (auto* l = tg.entity->get<Label>()) return l->text;
    error = "no label on '" + t + "'";
    return std::nullopt;
}

std::vector<std::pair<std::string, std::string>> active_label_texts() {
    std::vector<std::pair<std::string, std::string>> out;
    for (Label* l : Engine::current().scene().find_all<Label>(false)) out.emplace_back(l->entity().path(), l->text);
    return out;
}

} // namespace lp::runner
