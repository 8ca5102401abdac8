#pragma once
// Notices entities with colliders within `range` of its own entity: enemies a player
// can face, players an enemy can chase, a seat a player can board. It scans every
// `interval` seconds of scaled time (0: every frame) and when asked (scan_now), and
// keeps what it found until the next scan. Its own entity and that entity's children
// are never detected.
//
// Filters: `layers` (layer names) or else `layer_mask` (bits, -1 = all) pick the
// colliders; `tags`, when not empty, keeps only entities with one of those tags;
// triggers count only with `include_triggers`.
//
// `on_found` and `on_lost` are raised once per entity that appears in or leaves the
// list at a scan, with that entity's path as the argument; code listeners get the
// entity itself (nullptr for one destroyed since the last scan). Destroyed entities
// never show up in detected(), even between scans. A disabled sensor forgets what it
// saw without events.
#include "platform/core/Behaviour.h"
#include "platform/core/SceneEvent.h"

#include <functional>
#include <string>
#include <vector>

namespace lp {

class DetectionSensor : public Behaviour {
public:
    float range = 5.0f;
    std::int32_t layer_mask = -1;
    std::vector<std::string> layers;
    std::vector<std::string> tags;
    float interval = 0.0f;
    bool include_triggers = false;
    SceneEvent on_found;
    SceneEvent on_lost;

    void set_range(float r);
    float get_range() const { return range; }
    void scan_now();

    // What the last scan found, in the order the colliders were made.
    std::vector<Entity*> detected() const;
    // The same, nearest first (by entity position).
    std::vector<Entity*> detected_by_distance() const;
    bool detects_anything() const;
    bool is_detected(const Entity* e) const;

    using Listener = std::function<void(Entity*)>;
    void add_found_listener(Listener l) { found_listeners_.push_back(std::move(l)); }
    void add_lost_listener(Listener l) { lost_listeners_.push_back(std::move(l)); }

    void on_enable() override;
    void on_update() override;
    void on_disable() override;

private:
    struct Seen {
        Ref<Entity> entity;
        std::string path;
    };
    std::uint32_t effective_mask() const;
    bool wanted(const Entity& e) const;
    void report_lost(const Seen& s);

    std::vector<Seen> seen_;
    std::vector<Listener> found_listeners_;
    std::vector<Listener> lost_listeners_;
    float since_scan_ = 0;
    bool due_ = true;
};

} // namespace lp
