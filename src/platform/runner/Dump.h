#pragma once
// What a run leaves behind for tests and tools (--dump FILE): the whole store, the
// text of every active label, the active scene, entity counts, the player's world
// position, the last log lines, and the fields of each inspected behaviour.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace lp {
class Engine;
class Store;
} // namespace lp

namespace lp::runner {

nlohmann::json make_dump(Engine& engine, Store* store, const std::vector<std::string>& inspect);

} // namespace lp::runner
