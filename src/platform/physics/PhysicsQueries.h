#pragma once
// Ray casts, sphere casts and overlap tests against the scene's colliders, for the
// game's code. Rules:
//  - Triggers are skipped unless `include_triggers` (landing checks and camera picks
//    must not stop on zones and hit volumes).
//  - A query never reports the collider it starts inside (a landing ray from a
//    character's own feet skips the character's capsule).
//  - `mask` has one bit per layer (bit n = layer n); physics::mask() builds one from
//    the layer names of settings.json.
//  - Queries see colliders where the last physics step left them, or where their
//    transform was at the first query of this frame, whichever is later.
// The hit names the collider that was hit and that collider's entity; the tag is
// read when the query runs.
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/CameraMath.h"

#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lp {

class Collider;
class Entity;

struct PhysicsHit {
    glm::vec3 point{0};
    glm::vec3 normal{0};
    float distance = 0;
    Collider* collider = nullptr;
    Entity* entity = nullptr;
    std::string tag;
};

namespace physics {

inline constexpr float unlimited = std::numeric_limits<float>::infinity();

std::optional<PhysicsHit> raycast(const glm::vec3& origin, const glm::vec3& direction, float max_distance = unlimited,
                                  std::uint32_t mask = all_layers_mask, bool include_triggers = false);
// Through a camera's screen or viewport point: the camera hands in its ray.
std::optional<PhysicsHit> raycast(const camera::Ray& ray, float max_distance = unlimited,
                                  std::uint32_t mask = all_layers_mask, bool include_triggers = false);
// Every collider along the ray once, nearest first.
std::vector<PhysicsHit> raycast_all(const glm::vec3& origin, const glm::vec3& direction,
                                    float max_distance = unlimited, std::uint32_t mask = all_layers_mask,
                                    bool include_triggers = false);
// A sphere of `radius` swept from `origin`; distance is how far it travelled.
std::optional<PhysicsHit> sphere_cast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                      float max_distance = unlimited, std::uint32_t mask = all_layers_mask,
                                      bool include_triggers = false);
// Colliders overlapping the sphere, in the order they were made.
std::vector<Collider*> overlap_sphere(const glm::vec3& center, float radius, std::uint32_t mask = all_layers_mask,
                                      bool include_triggers = false);

// A mask of the named layers (unknown names are reported and left out).
std::uint32_t mask(std::initializer_list<std::string_view> layer_names);
std::uint32_t mask(const std::vector<std::string>& layer_names);

// Whether colliders on the two layers touch at all (both ways), for the whole game.
void set_layer_collision(int a, int b, bool collide);
bool layers_collide(int a, int b);
// Loose bodies spin at most this fast unless they set their own limit (radians per second).
void set_default_max_angular_speed(float radians_per_second);

} // namespace physics
} // namespace lp
