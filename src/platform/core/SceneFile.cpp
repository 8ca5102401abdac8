/*
 * Turns scene and template JSON into detached entity trees in three passes that share one Build.
 * build_shell makes the entities, recursing through templates and children, and queues their
 * component lists and overrides. read_components then creates the behaviours and fills their
 * fields, and apply_sets writes the overrides last, so they win. The order matters because a field
 * may refer to an entity or behaviour anywhere in the tree. The queues point into the parsed
 * documents, which must stay alive until the passes end. Mistakes in entities, fields and
 * overrides are collected in LoadErrors, so one load can report many.
 */
#include "platform/core/SceneFile.h"

#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"

#include <map>

namespace lp::scene_file {
namespace {

// Counts templates reached through templates; plain children do not add to it. A build starts at
// depth 0, so templates are followed at depths 0 to 15 and a seventeenth nested one is an error.
// Without the limit a template that names itself would recurse until the stack ran out.
constexpr int kMaxTemplateDepth = 16;

// `list` points into a parsed document and owns nothing; `file` and `path` serve only for error
// messages and must belong to that same document.
struct PendingComponents {
    Entity* entity;
    const json* list;
    std::string file;
    std::string path;
};
// Queued in the order build_shell meets them. A template is built before the keys of the node that
// uses it, so the template's own overrides come first and the user's later ones replace them.
struct PendingSet {
    Entity* entity;
    const json* sets;
    std::string file;
    std::string path;
};

struct Build {
    Scene& scene;
    LoadErrors& errors;
    std::vector<PendingComponents> components;
    std::vector<PendingSet> sets;
};

// Keyed by the bare template name. The cache also keeps template documents alive while a build
// holds pointers into them, so it must not be cleared in the middle of one.
std::map<std::string, std::shared_ptr<const TemplateSource>>& template_cache() {
    static std::map<std::string, std::shared_ptr<const TemplateSource>> cache;
    return cache;
}

// Made on first use, because ValidatorRegistrar objects in other source files may register during
// static initialisation, where the order between files is not fixed.
std::vector<void (*)(LoadErrors&)>& validators() {
    static std::vector<void (*)(LoadErrors&)> v;
    return v;
}

const char* type_name(const json& j) { return j.type_name(); }

// Leaves `out` untouched unless the value is a list of exactly three numbers.
bool read_vec3(const json& v, Vec3& out) {
    if (v.is_array() && v.size() == 3 && v[0].is_number() && v[1].is_number() && v[2].is_number()) {
        out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
        return true;
    }
    return false;
}

// Returns null only when the node is not an object; other mistakes are recorded and the entity is
// still built. A template is copied first and this node's keys are then applied to the same
// entity. With a template named "Lamp" at [0,0,0], a node that gives only "position": [1,2,0]
// keeps the name and moves the copy. Components and children given here are added to the
// template's.
Entity* build_shell(Build& b, const json& node, const std::shared_ptr<const json>& doc, const std::string& file,
                    const std::string& path, Entity* parent, int depth) {
    if (!node.is_object()) {
        b.errors.add(file, path, std::string("expected an entity object, found ") + type_name(node));
        return nullptr;
    }
    Entity* e = nullptr;
    if (auto it = node.find("template"); it != node.end()) {
        if (!it->is_string()) {
            b.errors.add(file, path + "/template", "expected a template name");
        } else if (depth >= kMaxTemplateDepth) {
            b.errors.add(file, path + "/template", "templates nest too deep (a template that copies itself?)");
        } else if (auto t = find_template(it->get<std::string>(), nullptr)) {
            // The template's own file and path go down, so an error inside it names the template
            // file. The copy is attached to `parent` there, which is why the code below attaches
            // only an entity it makes itself.
            e = build_shell(b, *t->node, t->document, t->file, t->json_path, parent, depth + 1);
        } else {
            b.errors.add(file, path + "/template", "no template named '" + it->get<std::string>() + "'");
        }
    }
    // Also reached after a template error: a plain entity stands in, so the node's other keys are
    // still checked.
    if (!e) {
        e = b.scene.make_detached("Entity");
        if (parent) b.scene.attach_child(parent, e);
    }
    for (auto it = node.begin(); it != node.end(); ++it) {
        const std::string& k = it.key();
        const json& v = it.value();
        std::string p = path + "/" + k;
        if (k == "template" || k == "//") continue;
        if (k == "name") {
            if (v.is_string()) e->set_name(v.get<std::string>());
            else b.errors.add(file, p, "expected a string");
        } else if (k == "tag") {
            if (v.is_string()) e->set_tag(v.get<std::string>());
            else b.errors.add(file, p, "expected a string");
        } else if (k == "layer") {
            // A layer name can be looked up only while an engine exists, since the list of names
            // is in its settings; a number works without one.
            if (v.is_number_integer() && v.get<int>() >= 0 && v.get<int>() < 32) e->set_layer(v.get<int>());
            else if (v.is_string() && Engine::exists() &&
                     Engine::current().settings().layer_index(v.get<std::string>()) >= 0)
                e->set_layer(Engine::current().settings().layer_index(v.get<std::string>()));
            else b.errors.add(file, p, "expected a layer number 0..31 or a layer name from settings.json");
        } else if (k == "active") {
            if (v.is_boolean()) e->set_active(v.get<bool>());
            else b.errors.add(file, p, "expected true or false");
        } else if (k == "persistent") {
            if (v.is_boolean()) e->set_persistent(v.get<bool>());
            else b.errors.add(file, p, "expected true or false");
        } else if (k == "position" || k == "rotation" || k == "scale") {
            Vec3 x;
            // Only scale accepts a single number; position and rotation need all three.
            if (k == "scale" && v.is_number()) x = Vec3(v.get<float>());
            else if (!read_vec3(v, x)) {
                b.errors.add(file, p, "expected [x, y, z]");
                continue;
            }
            if (k == "position") e->set_local_position(x);
            else if (k == "rotation") e->set_local_euler(x);
            else e->set_local_scale(x);
        } else if (k == "components") {
            if (v.is_array()) b.components.push_back({e, &v, file, p});
            else b.errors.add(file, p, "expected a list of components");
        } else if (k == "children") {
            if (!v.is_array()) {
                b.errors.add(file, p, "expected a list of entities");
                continue;
            }
            // A bad child reports its own error and is skipped, while its siblings are still
            // built.
            for (std::size_t i = 0; i < v.size(); ++i)
                build_shell(b, v[i], doc, file, p + "/" + std::to_string(i), e, depth);
        } else if (k == "set") {
            if (v.is_object()) b.sets.push_back({e, &v, file, p});
            else b.errors.add(file, p, "expected an object of \"Path#Type.field\": value");
        } else {
            b.errors.add(file, p, "unknown entity key '" + k + "'");
        }
    }
    // For a template copy this runs twice on the same entity, first for the template's node and
    // then for the node that uses it, so the using node is set last.
    auto src = std::make_shared<TemplateSource>();
    src->document = doc;
    src->node = &node;
    src->file = file;
    src->json_path = path;
    e->set_source(std::move(src));
    return e;
}

// `roots` are the entities that absolute references start from.
void read_components(Build& b, const std::vector<Entity*>* roots) {
    // First make and attach every behaviour, then read the fields: a field may name a
    // behaviour anywhere in the tree, its own entity included.
    struct Made {
        Behaviour* behaviour;
        const ClassInfo* cls;
        const json* node;
        Entity* entity;
        const std::string* file;
        std::string path;
    };
    // Each entry keeps a pointer to its PendingComponents' file string, so b.components must not
    // grow during this pass.
    std::vector<Made> made;
    for (auto& pc : b.components) {
        const json& list = *pc.list;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const json& c = list[i];
            std::string p = pc.path + "/" + std::to_string(i);
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                b.errors.add(pc.file, p, "expected a component object with a \"type\"");
                continue;
            }
            std::string type = c["type"].get<std::string>();
            const ClassInfo* cls = reflect::find_class(type);
            if (!cls || !cls->is_behaviour) {
                b.errors.add(pc.file, p + "/type", "unknown behaviour type '" + type + "'");
                continue;
            }
            if (!cls->create) {
                b.errors.add(pc.file, p + "/type", "'" + type + "' cannot be placed on an entity");
                continue;
            }
            std::unique_ptr<Behaviour> beh(cls->create());
            beh->set_class(cls);
            Behaviour* raw = pc.entity->add(std::move(beh));
            made.push_back({raw, cls, &c, pc.entity, &pc.file, p});
        }
    }
    for (auto& m : made) {
        // A new context for each component, because relative references start from the entity that
        // holds it.
        LoadContext ctx{*m.file, &b.errors, m.entity, roots};
        for (auto it = m.node->begin(); it != m.node->end(); ++it) {
            if (it.key() == "type" || it.key() == "//") continue;
            const FieldInfo* f = m.cls->find_field(it.key());
            // The field may come from a base class. Its address is worked out from the part of the
            // object that belongs to the declaring class, so the behaviour is converted to that
            // class first.
            const ClassInfo* owner = m.cls->field_owner(it.key());
            if (!f || !owner) {
                b.errors.add(*m.file, m.path + "/" + it.key(), "unknown field '" + it.key() + "' of " + m.cls->name);
                continue;
            }
            read_value(*f->type, f->address(owner->from_object(m.behaviour)), it.value(), ctx,
                       m.path + "/" + it.key());
        }
    }
}

// Runs after read_components, since it needs the behaviours to exist and must overwrite the values
// read there.
void apply_sets(Build& b, const std::vector<Entity*>* roots) {
    for (auto& ps : b.sets) {
        for (auto it = ps.sets->begin(); it != ps.sets->end(); ++it) {
            const std::string& key = it.key();
            std::string p = ps.path + "/" + key;
            auto hash = key.find('#');
            // The dot is searched for after the hash, so dots in the entity path do not count. For
            // "../Door#Lock.open" the hash is at 7 and the dot at 12, which gives "../Door",
            // "Lock" (12 - 7 - 1 = 4 characters) and "open".
            auto dot = key.find('.', hash == std::string::npos ? 0 : hash);
            if (hash == std::string::npos || dot == std::string::npos) {
                b.errors.add(ps.file, p, "expected \"Path#Type.field\"");
                continue;
            }
            std::string epath = key.substr(0, hash);
            std::string type = key.substr(hash + 1, dot - hash - 1);
            std::string field = key.substr(dot + 1);
            // An empty path means the entity that holds the "set" key.
            Entity* target = epath.empty() ? ps.entity : ps.entity->find_path(epath);
            const ClassInfo* cls = reflect::find_class(type);
            Behaviour* beh = nullptr;
            if (target && cls)
                for (auto& c : target->components())
                    if (cls->from_object(c.get())) {
                        // The first component that converts to the class is taken.
                        beh = c.get();
                        break;
                    }
            if (!beh) {
                b.errors.add(ps.file, p, "no " + type + " on '" + epath + "'");
                continue;
            }
            auto cur = reflect::find_path(beh, field);
            if (!cur) {
                b.errors.add(ps.file, p, cur.error);
                continue;
            }
            // References inside the value are resolved from the target entity, not from the one
            // that holds "set".
            LoadContext ctx{ps.file, &b.errors, target, roots};
            read_value(*cur.type, cur.address, it.value(), ctx, p);
        }
    }
}

} // namespace

// Returns null after adding one error, whether the file is unreadable or its syntax is wrong.
std::shared_ptr<const json> parse_file(const std::string& file, LoadErrors& errors) {
    auto text = files::read_asset_text(file);
    if (!text) {
        errors.add(file, "", "cannot read the file");
        return nullptr;
    }
    try {
        return std::make_shared<const json>(json::parse(*text));
    } catch (const json::parse_error& e) {
        errors.add(file, "", std::string("not valid JSON: ") + e.what());
        return nullptr;
    }
}

// Only successes are cached, so a template that failed is read again on the next call. With
// `errors` null a failure shows only as the null result.
std::shared_ptr<const TemplateSource> find_template(const std::string& name, LoadErrors* errors) {
    auto& cache = template_cache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    LoadErrors local;
    std::string file = "templates/" + name + ".json";
    auto doc = parse_file(file, local);
    if (!doc) {
        if (errors) errors->append(local);
        return nullptr;
    }
    auto t = std::make_shared<TemplateSource>();
    // `node` points into this document, so the two must be kept together.
    t->document = doc;
    t->node = doc.get();
    t->file = file;
    t->json_path = "";
    cache[name] = t;
    return t;
}

void clear_template_cache() { template_cache().clear(); }

// Errors in fields or overrides do not discard the copy: the entity comes back with the errors
// recorded, so the caller must look at both. Null means the template's top level is not an object.
Entity* instantiate(Scene& scene, const TemplateSource& t, LoadErrors& errors) {
    Build b{scene, errors, {}, {}};
    Entity* root = build_shell(b, *t.node, t.document, t.file, t.json_path, nullptr, 0);
    if (!root) return nullptr;
    read_components(b, &scene.roots());
    apply_sets(b, &scene.roots());
    return root;
}

// Pass `roots` in empty: once building has begun, an error deletes everything in it.
bool read_scene(Scene& scene, const std::string& name, std::vector<Entity*>& roots, LoadErrors& errors) {
    std::string file = "scenes/" + name + ".json";
    auto doc = parse_file(file, errors);
    if (!doc) return false;
    const json& j = *doc;
    // `errors` may already hold entries from earlier files, so success means that the count did
    // not grow.
    std::size_t before = errors.size();
    if (!j.is_object()) {
        errors.add(file, "", "expected a scene object {\"name\": ..., \"entities\": [...]}");
        return false;
    }
    Build b{scene, errors, {}, {}};
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "name" || it.key() == "//") continue;
        if (it.key() != "entities") errors.add(file, "/" + it.key(), "unknown scene key '" + it.key() + "'");
    }
    if (!j.contains("entities") || !j["entities"].is_array()) {
        errors.add(file, "/entities", "expected a list of entities");
        return false;
    }
    const json& list = j["entities"];
    for (std::size_t i = 0; i < list.size(); ++i)
        if (Entity* e = build_shell(b, list[i], doc, file, "/entities/" + std::to_string(i), nullptr, 0))
            roots.push_back(e);
    // Absolute references name the new scene's own entities, plus the persistent ones.
    std::vector<Entity*> all_roots = roots;
    for (Entity* r : scene.roots())
        if (r->persistent()) all_roots.push_back(r);
    read_components(b, &all_roots);
    apply_sets(b, &all_roots);
    if (errors.size() != before) {
        for (Entity* r : roots) scene.delete_detached(r);
        roots.clear();
        return false;
    }
    return true;
}

void register_validator(void (*fn)(LoadErrors&)) { validators().push_back(fn); }

// Builds each file for real in a scratch scene, so checking uses the same code as loading, and
// deletes the result.
void validate_all(LoadErrors& errors) {
    Scene scratch;
    for (const auto& f : files::list_assets("scenes", ".json")) {
        // "scenes/Game.json" has 16 characters: 16 - 7 - 5 = 4, starting at 7, gives "Game".
        std::string name = f.substr(7, f.size() - 7 - 5);  // "scenes/" ... ".json"
        std::vector<Entity*> roots;
        if (read_scene(scratch, name, roots, errors))
            for (Entity* r : roots) scratch.delete_detached(r);
    }
    for (const auto& f : files::list_assets("templates", ".json")) {
        // The same cut with the 10 characters of "templates/".
        std::string name = f.substr(10, f.size() - 10 - 5);
        LoadErrors local;
        auto t = find_template(name, &local);
        errors.append(local);
        if (!t) continue;
        if (Entity* e = instantiate(scratch, *t, errors)) scratch.delete_detached(e);
    }
    for (auto fn : validators()) fn(errors);
}

} // namespace lp::scene_file
