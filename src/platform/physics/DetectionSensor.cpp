/*
 * Watches for entities around its own by overlapping a sphere with the world's colliders, and
 * tells listeners when the set changes. on_update decides when a scan is due, and scan_now
 * rebuilds seen_ and reports the difference from the list before. The query methods read seen_, so
 * between scans they answer from the latest one, minus entities that are gone or about to be
 * destroyed. Enabling requests a scan at the next update, which reports everything in range as
 * found again.
 */
#include "platform/physics/DetectionSensor.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsQueries.h"

#include <algorithm>
#include <cmath>

namespace lp {

LP_BEHAVIOUR(DetectionSensor, Behaviour) {
    c.field<&DetectionSensor::range>("range");
    c.field<&DetectionSensor::layer_mask>("layer_mask");
    c.field<&DetectionSensor::layers>("layers");
    c.field<&DetectionSensor::tags>("tags");
    c.field<&DetectionSensor::interval>("interval");
    c.field<&DetectionSensor::include_triggers>("include_triggers");
    c.field<&DetectionSensor::on_found>("on_found");
    c.field<&DetectionSensor::on_lost>("on_lost");
    c.op<&DetectionSensor::set_range>("set_range");
    c.op<&DetectionSensor::scan_now>("scan_now");
}

void DetectionSensor::set_range(float r) {
    if (!std::isfinite(r) || r < 0) {
        log::warn("sensor: range {} for {} ignored", r, entity().path());
        return;
    }
    range = r;
}

std::uint32_t DetectionSensor::effective_mask() const {
    // Named layers, when there are any, replace the numeric mask entirely.
    return layers.empty() ? std::uint32_t(layer_mask) : physics::mask(layers);
}

bool DetectionSensor::wanted(const Entity& e) const {
    // The sensor's own entity and its descendants never count. An entity waiting to be destroyed
    // is refused too, so the next scan reports it lost even if it still overlaps.
    if (&e == entity_ptr() || e.is_descendant_of(entity_ptr()) || e.pending_destroy()) return false;
    return tags.empty() || std::find(tags.begin(), tags.end(), e.tag()) != tags.end();
}

void DetectionSensor::report_lost(const Seen& s) {
    Entity* e = s.entity.get();
    // The path was stored when the entity was found, because the entity may no longer exist; the
    // listeners below then receive null.
    on_lost.raise(Value{s.path});
    for (const auto& l : lost_listeners_) l(e);
}

void DetectionSensor::scan_now() {
    // A scan requested by hand also restarts the interval.
    since_scan_ = 0;
    due_ = false;
    std::vector<Entity*> found;
    // range is also a plain field that can be set without the check in set_range, so it is tested
    // again. If the test fails, found stays empty and whatever was still listed is reported lost.
    if (is_active_and_enabled() && std::isfinite(range) && range > 0) {
        for (Collider* c : physics::overlap_sphere(entity().position(), range, effective_mask(), include_triggers)) {
            Entity* e = c->entity_ptr();
            // An entity with several colliders in the sphere is listed once.
            if (wanted(*e) && std::find(found.begin(), found.end(), e) == found.end()) found.push_back(e);
        }
    }
    std::vector<Seen> before;
    // seen_ is refilled completely before the first listener runs, so a listener that queries the
    // sensor gets the new result.
    before.swap(seen_);
    std::vector<Seen> fresh;
    for (Entity* e : found) {
        auto old = std::find_if(before.begin(), before.end(), [e](const Seen& b) { return b.entity.get() == e; });
        if (old != before.end()) {
            // Reusing the old record keeps the path from the first sighting, so the lost event
            // carries the same path as the found event even if the entity was renamed meanwhile.
            seen_.push_back(*old);
        } else {
            seen_.push_back({Ref<Entity>(e), e->path()});
            fresh.push_back(seen_.back());
        }
    }
    // Lost first, then found, each in list order. Listeners may scan again, so only
    // copies are walked here.
    for (const Seen& s : before) {
        Entity* e = s.entity.get();
        if (!e || std::find(found.begin(), found.end(), e) == found.end()) report_lost(s);
    }
    for (const Seen& s : fresh) {
        Entity* e = s.entity.get();
        // A listener called earlier in this scan may have destroyed the entity.
        if (!e) continue;
        on_found.raise(Value{s.path});
        for (const auto& l : found_listeners_) l(e);
    }
}

std::vector<Entity*> DetectionSensor::detected() const {
    std::vector<Entity*> out;
    for (const Seen& s : seen_)
        if (Entity* e = s.entity.get(); e && !e->pending_destroy()) out.push_back(e);
    return out;
}

std::vector<Entity*> DetectionSensor::detected_by_distance() const {
    std::vector<Entity*> out = detected();
    const Vec3 me = entity().position();
    std::vector<std::pair<float, Entity*>> keyed;
    keyed.reserve(out.size());
    for (Entity* e : out) keyed.push_back({math::distance(me, e->position()), e});
    // Stable, so entities at equal distance keep their scan order from one call to the next.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = keyed[i].second;
    return out;
}

bool DetectionSensor::detects_anything() const {
    return std::any_of(seen_.begin(), seen_.end(), [](const Seen& s) {
        Entity* e = s.entity.get();
        return e && !e->pending_destroy();
    });
}

bool DetectionSensor::is_detected(const Entity* e) const {
    if (!e || e->pending_destroy()) return false;
    return std::any_of(seen_.begin(), seen_.end(), [e](const Seen& s) { return s.entity.get() == e; });
}

void DetectionSensor::on_enable() { due_ = true; }

void DetectionSensor::on_update() {
    since_scan_ += time().delta;
    // An interval of zero or less scans on every update. With an interval of 0.5 and frames of 0.2
    // seconds, the third update scans, at 0.6, and the count restarts from zero.
    if (due_ || interval <= 0 || since_scan_ >= interval) scan_now();
}

void DetectionSensor::on_disable() {
    // A switched-off sensor sees nothing. No lost events: it may be going down with
    // its scene, and the behaviours it would call with it.
    seen_.clear();
}

} // namespace lp
