#pragma once
// Scene events for a trigger collider on the same entity, so a scene file can react
// to things entering a zone without code: `on_enter` and `on_exit` are raised with
// the other entity's path, `on_count` with the number of enters so far as text (a
// label can show it as it is). `tags`, when not empty, keeps only those tags.
#include "platform/core/Behaviour.h"
#include "platform/core/SceneEvent.h"

#include <string>
#include <vector>

namespace lp {

class TriggerEvents : public Behaviour {
public:
    std::vector<std::string> tags;
    std::int32_t enters = 0;
    SceneEvent on_enter;
    SceneEvent on_exit;
    SceneEvent on_count;

    void on_trigger_enter(const Contact& c) override;
    void on_trigger_exit(const Contact& c) override;

private:
    bool wanted(const Contact& c) const;
};

} // namespace lp
