/*
 * Gives the {item, weight} records for int, SceneEvent and Prefab their class names through one
 * static Registrar.
 */
#include "platform/extras/WeightedList.h"

#include "platform/core/Asset.h"
#include "platform/core/SceneEvent.h"

static const lp::Registrar weighted_items_registrar{[] {
    lp::register_weighted_item<std::int32_t>("WeightedInt");
    lp::register_weighted_item<lp::SceneEvent>("WeightedEvent");
    lp::register_weighted_item<lp::Prefab>("WeightedTemplate");
}};
