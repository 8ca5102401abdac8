#pragma once
// The plain values the physics world hands out and takes in. Colliders are named by
// an opaque handle; the entity layer keeps the handle next to its component and
// gets its entity back through `owner`.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <compare>
#include <cstdint>
#include <vector>

namespace lp {

// A collider (and the rigid body it may carry). Generation-checked: a handle to a
// removed collider never reaches a newer one that took its slot.
struct ColliderId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0; // 0 = no collider
    bool valid() const { return generation != 0; }
    auto operator<=>(const ColliderId&) const = default;
};

enum class ColliderKind { box, sphere, capsule, mesh };

struct ColliderDesc {
    ColliderKind kind = ColliderKind::box;
    glm::vec3 half_extents{0.5f}; // box
    float radius = 0.5f;          // sphere, capsule
    float height = 2.0f;          // capsule: full length end to end, along local Y
    glm::vec3 center{0.0f};       // shape centre in the collider's own frame
    // Static triangle mesh (world-sized, in the collider's frame). Never on a body.
    std::vector<glm::vec3> mesh_vertices;
    std::vector<std::uint32_t> mesh_indices;

    std::uint64_t owner = 0; // the entity, later
    int layer = 0;           // 0..31
    bool trigger = false;
    bool enabled = true;
    float friction = 0.6f;   // the two frictions of a contact multiply

    glm::vec3 position{0.0f};
    glm::quat rotation{1, 0, 0, 0};
};

// Axis locks in world axes, combined with |.
namespace freeze {
inline constexpr std::uint8_t none = 0;
inline constexpr std::uint8_t position_x = 1 << 0;
inline constexpr std::uint8_t position_y = 1 << 1;
inline constexpr std::uint8_t position_z = 1 << 2;
inline constexpr std::uint8_t rotation_x = 1 << 3;
inline constexpr std::uint8_t rotation_y = 1 << 4;
inline constexpr std::uint8_t rotation_z = 1 << 5;
inline constexpr std::uint8_t position = position_x | position_y | position_z;
inline constexpr std::uint8_t rotation = rotation_x | rotation_y | rotation_z;
inline constexpr std::uint8_t all = position | rotation;
} // namespace freeze

struct BodyDesc {
    float mass = 1.0f;
    float linear_drag = 0.0f;  // per second: v /= 1 + drag * dt each step
    float angular_drag = 0.05f;
    bool gravity = true;
    std::uint8_t freeze_axes = freeze::none;
};

struct BodyPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1, 0, 0, 0};
};

struct RayHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    ColliderId collider;
    std::uint64_t owner = 0;
};

struct OverlapHit {
    ColliderId collider;
    std::uint64_t owner = 0;
};

enum class ContactKind { trigger_enter, trigger_stay, trigger_exit, collision_enter, collision_stay, collision_exit };

// One pair for one step. `a` is the collider created first. Owners are copied when
// the event is made, so an exit for a removed collider still names its entity.
struct ContactEvent {
    ContactKind kind = ContactKind::trigger_enter;
    ColliderId a, b;
    std::uint64_t owner_a = 0, owner_b = 0;
    bool operator==(const ContactEvent&) const = default;
};

inline constexpr std::uint32_t all_layers_mask = 0xffffffffu;

} // namespace lp
