/*
 * Answers spatial queries by bringing the current physics system up to date, asking its world, and
 * turning the collider ids that come back into components and entities. Without a current system,
 * queries return nothing and the settings calls have no effect. Layer masks are built separately,
 * from names looked up in the engine's settings.
 */
#include "platform/physics/PhysicsQueries.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"

namespace lp::physics {

namespace {

// Each query goes through here first, so that pending colliders exist in the world before it is
// searched. Returns nullptr when there is no system.
PhysicsSystem* ready() {
    PhysicsSystem* s = PhysicsSystem::current();
    if (s) s->prepare_query();
    return s;
}

std::optional<PhysicsHit> to_hit(const PhysicsSystem& s, const RayHit& h) {
    Collider* c = s.collider(h.collider);
    // An id with no component behind it gives no hit. The single casts then report nothing at all
    // and don't look further along the ray, while raycast_all just leaves that entry out.
    if (!c) return std::nullopt;
    return PhysicsHit{h.point, h.normal, h.distance, c, c->entity_ptr(), c->entity().tag()};
}

} // namespace

std::optional<PhysicsHit> raycast(const glm::vec3& origin, const glm::vec3& direction, float max_distance,
                                  std::uint32_t mask, bool include_triggers) {
    PhysicsSystem* s = ready();
    if (!s) return std::nullopt;
    auto hit = s->world().raycast(origin, direction, max_distance, mask, include_triggers);
    return hit ? to_hit(*s, *hit) : std::nullopt;
}

std::optional<PhysicsHit> raycast(const camera::Ray& ray, float max_distance, std::uint32_t mask,
                                  bool include_triggers) {
    return raycast(ray.origin, ray.direction, max_distance, mask, include_triggers);
}

std::vector<PhysicsHit> raycast_all(const glm::vec3& origin, const glm::vec3& direction, float max_distance,
                                    std::uint32_t mask, bool include_triggers) {
    std::vector<PhysicsHit> out;
    PhysicsSystem* s = ready();
    if (!s) return out;
    for (const RayHit& h : s->world().raycast_all(origin, direction, max_distance, mask, include_triggers))
        if (auto hit = to_hit(*s, h)) out.push_back(std::move(*hit));
    return out;
}

std::optional<PhysicsHit> sphere_cast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                      float max_distance, std::uint32_t mask, bool include_triggers) {
    PhysicsSystem* s = ready();
    if (!s) return std::nullopt;
    auto hit = s->world().sphere_cast(origin, radius, direction, max_distance, mask, include_triggers);
    return hit ? to_hit(*s, *hit) : std::nullopt;
}

std::vector<Collider*> overlap_sphere(const glm::vec3& center, float radius, std::uint32_t mask,
                                      bool include_triggers) {
    std::vector<Collider*> out;
    PhysicsSystem* s = ready();
    if (!s) return out;
    for (const OverlapHit& h : s->world().overlap_sphere(center, radius, mask, include_triggers))
        if (Collider* c = s->collider(h.collider)) out.push_back(c);
    return out;
}

std::uint32_t mask(const std::vector<std::string>& layer_names) {
    std::uint32_t m = 0;
    for (const auto& n : layer_names) {
        // Without an engine each name takes the -1 path, so it is logged as unknown and adds no
        // bit.
        const int i = Engine::exists() ? Engine::current().settings().layer_index(n) : -1;
        if (i < 0 || i > 31) {
            log::warn("physics: no layer named '{}'", n);
            continue;
        }
        // The range check above keeps this shift within 32 bits. Layers 0 and 3 give 1 | 8 = 9; an
        // empty list, or one with no known names, gives 0.
        m |= 1u << i;
    }
    return m;
}

std::uint32_t mask(std::initializer_list<std::string_view> layer_names) {
    return mask(std::vector<std::string>(layer_names.begin(), layer_names.end()));
}

void set_layer_collision(int a, int b, bool collide) {
    if (auto* s = PhysicsSystem::current()) s->set_layer_collision(a, b, collide);
}

bool layers_collide(int a, int b) {
    auto* s = PhysicsSystem::current();
    // With no physics system the answer is false, whatever the layers.
    return s && s->layers_collide(a, b);
}

void set_default_max_angular_speed(float radians_per_second) {
    if (auto* s = PhysicsSystem::current()) s->set_default_max_angular_speed(radians_per_second);
}

} // namespace lp::physics
