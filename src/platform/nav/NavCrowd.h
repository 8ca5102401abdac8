#pragma once
// Walking agents on a NavMesh (DetourCrowd): steering, avoidance of each other and
// arrival. Everything is keyed by NavAgentId; the component layer turns the agent's
// position into its entity's transform (plus its base offset) and turns the body
// toward velocity() itself.
//
// Rules the game relies on:
//  - Paths are computed inside set_destination: path_pending() is false right after
//    it and remaining_distance() is valid at once.
//  - A destination is projected onto the mesh (nearest point within the search box).
//    NaN, infinity or nothing within the box: ignored with a log line.
//  - An agent placed off the mesh stays where it is, on_mesh() false, with a log
//    line; warp() onto the mesh brings it back.
//  - Within stopping_distance of the end of its path an agent brakes to a halt; if it
//    is pushed away again it walks back. stop() brakes and keeps the path; resume()
//    walks on. Speed 0 with a destination stands still.
//  - warp() keeps the destination: the agent walks on from the new place.
#include "platform/nav/NavMesh.h"

#include <glm/glm.hpp>

#include <compare>
#include <cstdint>
#include <memory>
#include <vector>

class dtCrowd;
class dtNavMeshQuery;
class dtQueryFilter;

namespace lp {

struct NavAgentId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0; // 0 = no agent
    bool valid() const { return generation != 0; }
    auto operator<=>(const NavAgentId&) const = default;
};

struct NavAgentParams {
    float radius = 0.5f;
    float height = 2.0f;
    float speed = 3.5f;        // metres per second
    float acceleration = 8.0f; // metres per second squared
    float stopping_distance = 0.0f;
};

class NavCrowd {
public:
    static constexpr int default_capacity = 256;

    // The mesh must outlive the crowd and must not be rebuilt while it exists.
    explicit NavCrowd(const NavMesh& mesh, int capacity = default_capacity);
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    NavAgentId add_agent(const glm::vec3& position, const NavAgentParams& params = {});
    void remove_agent(NavAgentId id);
    bool alive(NavAgentId id) const;
    std::size_t agent_count() const;

    bool set_destination(NavAgentId id, const glm::vec3& destination);
    // Forget the destination; the agent brakes and stands.
    void reset_path(NavAgentId id);
    bool has_destination(NavAgentId id) const;
    glm::vec3 destination(NavAgentId id) const; // the projected point
    // Along the path to its end (the reachable end when the destination cannot be
    // reached); 0 without a destination.
    float remaining_distance(NavAgentId id) const;
    bool path_pending(NavAgentId id) const;

    void set_speed(NavAgentId id, float speed);
    float speed(NavAgentId id) const;
    void set_acceleration(NavAgentId id, float acceleration);
    float acceleration(NavAgentId id) const;
    void set_stopping_distance(NavAgentId id, float distance);
    float stopping_distance(NavAgentId id) const;
    void set_radius(NavAgentId id, float radius);

    void stop(NavAgentId id);
    void resume(NavAgentId id);
    bool stopped(NavAgentId id) const;

    bool on_mesh(NavAgentId id) const;
    bool warp(NavAgentId id, const glm::vec3& position);
    glm::vec3 position(NavAgentId id) const; // on the mesh surface
    glm::vec3 velocity(NavAgentId id) const;

    void set_search_extents(const glm::vec3& half_extents);
    glm::vec3 search_extents() const { return search_extents_; }

    void update(float dt);

private:
    struct Agent;
    Agent* get(NavAgentId id) const;
    void place(Agent& a, const glm::vec3& position);
    bool plan(Agent& a);
    void apply_params(Agent& a);
    float remaining(const Agent& a) const;
    float straight_to_end(const Agent& a) const;

    const NavMesh& mesh_;
    dtCrowd* crowd_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    std::unique_ptr<dtQueryFilter> filter_;
    std::vector<std::unique_ptr<Agent>> agents_;
    std::vector<std::uint32_t> free_;
    std::size_t count_ = 0;
    glm::vec3 search_extents_{5.0f, 5.0f, 5.0f};
};

} // namespace lp
