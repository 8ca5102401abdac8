/*
 * Keeps one process-wide table from names to state behaviour factories, and leads from a player
 * back to its Animator and entity. Factories made by the header's template run the parameter check
 * here before they build an instance.
 */
#include "platform/anim/AnimStateBehaviour.h"

#include "platform/anim/AnimPlayer.h"
#include "platform/anim/Animator.h"

#include "platform/core/LoadErrors.h"

#include <nlohmann/json.hpp>

#include <map>

namespace lp {
namespace {

// A local static is built on first use, so registrations made by other files' static initialisers
// find the table ready, whatever order they run in.
std::map<std::string, AnimStateBehaviour::Factory, std::less<>>& registry() {
    static std::map<std::string, AnimStateBehaviour::Factory, std::less<>> types;
    return types;
}

} // namespace

void AnimStateBehaviour::register_type(std::string name, Factory factory) {
    registry()[std::move(name)] = std::move(factory);
}

const AnimStateBehaviour::Factory* AnimStateBehaviour::find_type(std::string_view name) {
    auto& types = registry();
    auto it = types.find(name);
    // Map nodes do not move, so this pointer stays good while further types register.
    return it == types.end() ? nullptr : &it->second;
}

Animator* AnimStateBehaviour::animator_of(const AnimPlayer& player) { return player.owner(); }

Entity* AnimStateBehaviour::entity_of(const AnimPlayer& player) {
    return player.owner() ? player.owner()->entity_ptr() : nullptr;
}

bool AnimStateBehaviour::takes_no_params(const nlohmann::json& params, LoadErrors& errors, std::string_view file,
                                         std::string_view path) {
    if (params.is_null() || (params.is_object() && params.empty())) return true;
    errors.add(file, path, "this state behaviour takes no parameters");
    return false;
}

} // namespace lp
