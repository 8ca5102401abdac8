/*
 * Turns lists of placed primitives into meshes grouped by material slot, and finds shapes by name.
 * The asset loader parses a JSON file into parts and calls build, which fills shape;
 * find_mesh_shape tries primitives first, then this loader, and remembers both hits and misses.
 */
#include "platform/scene3d/MeshModel.h"

#include "platform/core/Log.h"
#include "platform/core/SceneFile.h"
#include "platform/render/Primitives.h"

#include <map>
#include <set>

namespace lp {

LP_RECORD(MeshPart) {
    c.field<&MeshPart::primitive>("primitive");
    c.field<&MeshPart::position>("position");
    c.field<&MeshPart::rotation>("rotation");
    c.field<&MeshPart::scale>("scale");
    c.field<&MeshPart::color>("color");
    c.field<&MeshPart::slot>("slot");
}

LP_RECORD(MeshModel) { c.field<&MeshModel::parts>("parts"); }

bool MeshModel::build(std::string& error) {
    // Starting empty keeps a second build from doubling the parts. After a failure, shape holds
    // only the parts before the bad one.
    shape = {};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const MeshPart& p = parts[i];
        auto part = primitives::by_name(p.primitive);
        if (!part) {
            error = "parts[" + std::to_string(i) + "]: no primitive named '" + p.primitive + "'";
            return false;
        }
        if (p.slot < 0 || p.slot > 7) {
            error = "parts[" + std::to_string(i) + "]: slot must be 0 to 7";
            return false;
        }
        // Slots may come in any order: a first part in slot 2 makes three meshes, with 0 and 1
        // empty until a part fills them.
        if (shape.slots.size() <= std::size_t(p.slot)) shape.slots.resize(std::size_t(p.slot) + 1);
        part->set_color(p.color.vec());
        shape.slots[std::size_t(p.slot)].append(*part, math::trs(p.position, math::euler(p.rotation), p.scale));
    }
    return true;
}

std::shared_ptr<const MeshModel> AssetTraits<MeshModel>::load(const std::string& name, LoadErrors& errors) {
    std::string file = "art/meshes/" + name + ".json";
    auto doc = scene_file::parse_file(file, errors);
    if (!doc) return nullptr;
    const ClassInfo* cls = reflect::find_class(typeid(MeshModel));
    auto model = std::make_shared<MeshModel>();
    LoadContext ctx{file, &errors, nullptr, nullptr};
    // The caller's list may already hold errors, so only growth during this read counts as
    // failure.
    std::size_t before = errors.size();
    if (cls) reflect::read_record(*cls, model.get(), *doc, ctx, "");
    if (errors.size() != before) return nullptr;
    std::string error;
    if (!model->build(error)) {
        errors.add(file, "", error);
        return nullptr;
    }
    return model;
}

std::shared_ptr<const MeshShape> find_mesh_shape(const std::string& name) {
    static std::map<std::string, std::shared_ptr<const MeshShape>> cache;
    static std::set<std::string> missing;
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    // A missed name is not tried again in this run, even if its file appears later.
    if (missing.count(name)) return nullptr;
    if (auto prim = primitives::by_name(name)) {
        auto shape = std::make_shared<MeshShape>();
        shape->slots.push_back(std::move(*prim));
        return cache[name] = shape;
    }
    LoadErrors errors;
    // The returned pointer aims at the model's shape but shares ownership of the whole model,
    // which keeps the shape alive without a copy.
    if (auto model = detail::load_asset<MeshModel>(name, errors))
        return cache[name] = std::shared_ptr<const MeshShape>(model, &model->shape);
    missing.insert(name);
    log::error("No mesh named '{}' (neither a primitive nor assets/art/meshes/{}.json); drawing a magenta cube",
               name, name);
    detail::log_errors(errors);
    return nullptr;
}

} // namespace lp
