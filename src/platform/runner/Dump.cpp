/*
 * Collects one JSON snapshot from the engine, the store and the label texts, read as they stand
 * when the call is made. The sections are filled one after another and do not depend on each
 * other. Trouble in one section stays there: a null store leaves an empty object, a scene without
 * a tagged player gives a null position, and an inspect target that does not resolve to a
 * behaviour gets an error entry.
 */
#include "platform/runner/Dump.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/runner/Targets.h"
#include "platform/store/Store.h"
#include "platform/ui/Joystick.h"

#include <map>

namespace lp::runner {

nlohmann::json make_dump(Engine& engine, Store* store, const std::vector<std::string>& inspect) {
    using json = nlohmann::json;
    json out;
    out["scene"] = engine.active_scene_name();
    json st = json::object();
    if (store)
        for (const auto& e : store->entries()) {
            switch (e.kind) {
            case Store::Kind::int32: st[e.key] = e.int_value; break;
            case Store::Kind::float32: st[e.key] = e.float_value; break;
            case Store::Kind::string: st[e.key] = e.string_value; break;
            }
        }
    out["store"] = st;
    json labels = json::object();
    for (const auto& [path, text] : active_label_texts()) labels[path] = text;
    out["labels"] = labels;

    // Counts by class name. Disabled or inactive components, and those without class info, are
    // left out, so a sum over the map can be smaller than the number of components.
    std::map<std::string, int> counts;
    std::size_t active = 0;
    engine.scene().visit([&](Entity* e) {
        if (e->active_in_hierarchy()) ++active;
        for (const auto& c : e->components())
            if (c->is_active_and_enabled() && c->class_info()) ++counts[c->class_info()->name];
    });
    out["entities"] = {{"total", engine.scene().entity_count()}, {"active", active}};
    out["behaviours"] = counts;

    Entity* player = engine.scene().find_by_tag("Player");
    if (player) {
        Vec3 p = player->position();
        out["player_position"] = json::array({p.x, p.y, p.z});
    } else {
        out["player_position"] = nullptr;
    }
    // What the on-screen joystick reads (a finger on it, else WASD / arrows / a controller).
    json sticks = json::object();
    for (Joystick* j : engine.scene().find_all<Joystick>(false)) {
        Vec2 v = j->value();
        sticks[j->entity().path()] = json::array({v.x, v.y});
    }
    out["joysticks"] = sticks;
    out["time"] = {{"frames", engine.time().frame}, {"scaled", engine.time().time},
                   {"time_scale", engine.time().time_scale}};
    out["log"] = log::last_lines(50);
    json ins = json::object();
    for (const auto& target : inspect) {
        // Results are keyed by the target text as given, so naming the same target twice leaves
        // one entry. A target that resolves without an error but to no behaviour gets the "not a
        // behaviour" text.
        Target t = resolve_target(target);
        if (t.behaviour && t.behaviour->class_info())
            ins[target] = reflect::fields_to_json(*t.behaviour->class_info(), t.behaviour);
        else
            ins[target] = {{"error", t.error.empty() ? "not a behaviour" : t.error}};
    }
    out["inspect"] = ins;
    return out;
}

} // namespace lp::runner
