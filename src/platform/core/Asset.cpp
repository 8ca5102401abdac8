/*
 * Reads data records and prefabs by name, and gives reflection the functions that load and save a
 * Prefab field. A Prefab holds a shared template source plus the name or path it came from;
 * spawning hands that source to the current scene. Problems go to a LoadErrors list, which
 * Prefab::named writes to the log.
 */
#include "platform/core/Asset.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneFile.h"

namespace lp {

void detail::log_errors(const LoadErrors& errors) {
    for (const auto& l : errors.lines()) log::error("{}", l);
}

bool detail::read_data_record(std::type_index type, void* record, const std::string& name, LoadErrors& errors) {
    const ClassInfo* cls = reflect::find_class(type);
    std::string file = "data/" + name + ".json";
    if (!cls) {
        errors.add(file, "", "the record type of this table is not registered");
        return false;
    }
    auto doc = scene_file::parse_file(file, errors);
    if (!doc) return false;
    LoadContext ctx{file, &errors, nullptr, nullptr};
    // The caller's list may already hold errors, so success means that it did not grow, not that
    // it is empty. On failure the record may be partly filled; AssetTraits::load discards it.
    std::size_t before = errors.size();
    reflect::read_record(*cls, record, *doc, ctx, "");
    return errors.size() == before;
}

Prefab Prefab::named(const std::string& template_name) {
    LoadErrors errors;
    auto t = scene_file::find_template(template_name, &errors);
    detail::log_errors(errors);
    // If the lookup fails, the prefab keeps the requested name but has no source: it tests false
    // and spawns nothing.
    return Prefab(t, template_name);
}

Entity* Prefab::spawn(const Vec3& position, const Quat& rotation, Entity* parent, bool keep_world) const {
    if (!source_ || !Engine::exists()) return nullptr;
    return Engine::current().scene().spawn(*source_, position, rotation, parent, keep_world);
}

Entity* Prefab::spawn(Entity* parent) const {
    if (!source_ || !Engine::exists()) return nullptr;
    return Engine::current().scene().spawn(*source_, parent);
}

const TypeDesc* Prefab::lp_type_desc() {
    // Built on the first call and kept for the rest of the run, so the returned pointer stays
    // valid.
    static const TypeDesc d = [] {
        TypeDesc t;
        t.kind = Kind::Asset;
        t.asset_kind = "template";
        t.name = "template";
        t.read = [](const TypeDesc&, void* dst, const json& j, const LoadContext& ctx, const std::string& p) {
            auto* pf = static_cast<Prefab*>(dst);
            // Null is a valid value that empties the field, unlike an unknown name, which is an
            // error and leaves the field unchanged.
            if (j.is_null()) {
                *pf = Prefab();
                return true;
            }
            if (!j.is_string()) {
                ctx.error(p, "expected a template name or an entity path");
                return false;
            }
            std::string s = j.get<std::string>();
            // Paths resolve through the load context. The prefab keeps the entity's source, not
            // the entity pointer, so an entity without a source is refused.
            if (!s.empty() && (s[0] == '/' || s[0] == '.')) {
                Entity* e = ctx.find_entity(s);
                if (!e || !e->source()) {
                    ctx.error(p, "no entity at '" + s + "' to copy");
                    return false;
                }
                *pf = Prefab(e->source(), s);
                return true;
            }
            LoadErrors errors;
            auto src = scene_file::find_template(s, &errors);
            if (!src) {
                // The lookup's own errors go first, then the one naming the field's path. The
                // context may have no error list, hence the check.
                if (ctx.errors) ctx.errors->append(errors);
                ctx.error(p, "no template named '" + s + "'");
                return false;
            }
            *pf = Prefab(src, s);
            return true;
        };
        t.write = [](const TypeDesc&, const void* src) -> json {
            auto* pf = static_cast<const Prefab*>(src);
            // Saves the name or path that read() accepts, and null for a prefab without a source,
            // even if it has a name.
            return *pf ? json(pf->name()) : json(nullptr);
        };
        return t;
    }();
    return &d;
}

} // namespace lp
