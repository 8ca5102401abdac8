// `lampion --validate` reads every animation definition of data/anim, so a broken
// file is found before the scene that names it is played.
#include "platform/anim/AnimDefinition.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/SceneFile.h"

namespace lp {
namespace {

bool some_class_has_op(std::string_view name) {
    for (const ClassInfo* cls : reflect::all_classes()) {
        for (const auto& op : cls->ops) {
            if (op.name == name) return true;
        }
    }
    return false;
}

void validate_definitions(LoadErrors& errors) {
    reflect::init();
    constexpr std::string_view folder = "data/anim/";
    for (const auto& file : files::list_assets("data/anim", ".json")) {
        const std::string name = file.substr(folder.size(), file.size() - folder.size() - 5);
        auto def = AnimDefinition::load(name, errors);
        if (!def) continue;
        // Definitions are written ahead of the game code that answers their events, so
        // an operation no class has yet is a warning here; in play it is logged once.
        for (std::size_t c = 0; c < def->clips().size(); ++c) {
            const auto& events = def->clips()[c].events;
            for (const auto& event : events) {
                if (some_class_has_op(event.call)) continue;
                log::warn("{}: /clips/{}/events: no behaviour has an operation named '{}'", file, c,
                          event.call);
            }
        }
    }
}

const scene_file::ValidatorRegistrar registrar{&validate_definitions};

} // namespace
} // namespace lp
