#pragma once
// Reading scenes and templates from JSON.
//
// Scene file: {"name": "Game", "entities": [ENTITY, ...]}
// ENTITY: {"name": "Player", "tag": "Player", "layer": 0 | "Default", "active": true,
//          "persistent": false, "position": [x,y,z], "rotation": [x,y,z] (Euler degrees),
//          "scale": [x,y,z] | s, "components": [{"type": "ClassName", "field": value, ...}],
//          "children": [ENTITY, ...],
//          "template": "Name"       (copy of assets/templates/Name.json; the keys here override)
//          "set": {"Child/Path#Type.field": value}   (field overrides inside the copy)}
// References: "/A/B" from the scene root, "." self, ".." parent, "A/B" below the
// entity that holds the field; a behaviour as "PATH#Type" ("#Type" alone: the first
// in the scene). A bad reference is a load error naming file and path.
#include "platform/core/LoadErrors.h"
#include "platform/core/Scene.h"

#include <memory>
#include <string>

namespace lp::scene_file {

// Parses assets/scenes/NAME.json into entities outside the live tree (not started).
// Returns false with errors (then nothing is kept).
bool read_scene(Scene& scene, const std::string& name, std::vector<Entity*>& roots, LoadErrors& errors);

// Builds a copy of a template outside the live tree (not started). Absolute
// references resolve against the scene's live roots.
Entity* instantiate(Scene& scene, const TemplateSource& t, LoadErrors& errors);

// assets/templates/NAME.json, read once and cached.
std::shared_ptr<const TemplateSource> find_template(const std::string& name, LoadErrors* errors = nullptr);
void clear_template_cache();

// Parses a JSON document with a clear error line on a syntax error.
std::shared_ptr<const json> parse_file(const std::string& file, LoadErrors& errors);

// Checks every scene and template file; all errors go to `errors`.
void validate_all(LoadErrors& errors);

} // namespace lp::scene_file

namespace lp::scene_file {
// Other data files (animation, audio, tables) add their own checks to validate_all.
void register_validator(void (*fn)(LoadErrors&));
struct ValidatorRegistrar {
    explicit ValidatorRegistrar(void (*fn)(LoadErrors&)) { register_validator(fn); }
};
} // namespace lp::scene_file
