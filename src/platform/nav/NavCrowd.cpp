/*
 * Runs walking agents on top of a Detour crowd, using reusable slots whose ids go stale on
 * removal. A slot either owns an agent inside the crowd or has crowd index -1, and then it only
 * remembers its position and settings. Settings live in the slot and are pushed to the crowd as a
 * whole, with top speed forced to 0 while the agent is stopped or arrived. A new destination is
 * projected onto the mesh and its path is written straight into the crowd agent, so no queue is
 * involved. The per-frame step advances the crowd first, then copies positions back and decides
 * who has arrived or must walk again.
 */
#include "platform/nav/NavCrowd.h"

#include "platform/core/Log.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>

namespace lp {

namespace {

constexpr int max_path = 256;        // the crowd's own corridor limit
// Corners listed when a path is measured; remaining() covers what lies beyond them with one
// straight leg.
constexpr int max_straight = 32;
constexpr float arrive_epsilon = 0.05f;  // "there" when no stopping distance is set
constexpr float push_back_margin = 0.25f; // pushed this far past it, walk back

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
// Zero is kept, while NaN, infinity and negatives give the fallback: a speed of -1 becomes 3.5 in
// add_agent, a speed of 0 stays 0.
float checked(float v, float fallback) { return std::isfinite(v) && v >= 0.0f ? v : fallback; }

} // namespace

// One slot. Slots are held by pointer, so an Agent* stays good when agents_ grows, and they are
// reused after removal rather than erased.
struct NavCrowd::Agent {
    // Starts at 1 because 0 in an id means no agent.
    std::uint32_t generation = 1;
    bool alive = false;
    int crowd = -1; // index in the crowd, -1 when off the mesh
    NavAgentParams params;
    glm::vec3 position{0.0f};
    bool has_target = false;
    // The projected point on the mesh, not the point the caller asked for. Meaningful only while
    // has_target is set.
    glm::vec3 target{0.0f};
    // Polygon that holds target. plan() compares it with the last polygon of a path to tell a full
    // path from a partial one.
    dtPolyRef target_ref = 0;
    bool stopped = false;
    // Latched by update(), and cleared only once the agent is clearly away from the end or gets a
    // new order.
    bool arrived = false;
};

// Without a usable mesh crowd_ stays null, and the other methods treat that as every agent being
// off the mesh.
NavCrowd::NavCrowd(const NavMesh& mesh, int capacity) : mesh_(mesh), filter_(std::make_unique<dtQueryFilter>()) {
    if (!mesh.valid()) {
        log::warn("navigation: crowd made without a navigation mesh; every agent is off the mesh");
        return;
    }
    crowd_ = dtAllocCrowd();
    query_ = dtAllocNavMeshQuery();
    // The radius bounds neighbour searches; agents larger than this still walk but
    // see each other a little late.
    if (!crowd_ || !query_ || !crowd_->init(std::max(1, capacity), 2.0f, mesh.detour()) ||
        dtStatusFailed(query_->init(mesh.detour(), 4096))) {
        log::error("navigation: crowd could not be set up; every agent is off the mesh");
        // Both pointers are dropped together, so a non-null crowd_ also means a usable query_.
        // place() and plan() rely on that and test only the crowd.
        if (crowd_) dtFreeCrowd(crowd_);
        if (query_) dtFreeNavMeshQuery(query_);
        crowd_ = nullptr;
        query_ = nullptr;
        return;
    }
    // Moderate avoidance sampling: enough for busy market lanes, cheap for 200 agents.
    dtObstacleAvoidanceParams avoid = *crowd_->getObstacleAvoidanceParams(0);
    // These go into avoidance set 0, the one apply_params() selects through obstacleAvoidanceType.
    avoid.adaptiveDivs = 5;
    avoid.adaptiveRings = 2;
    avoid.adaptiveDepth = 2;
    crowd_->setObstacleAvoidanceParams(0, &avoid);
}

NavCrowd::~NavCrowd() {
    if (crowd_) dtFreeCrowd(crowd_);
    if (query_) dtFreeNavMeshQuery(query_);
}

// Resolves an id to its live slot. If slot 3 had generation 1 and was removed, it now has
// generation 2, so the old id {3, 1} gives null even after the slot is reused. A default id has
// generation 0, which no slot carries.
NavCrowd::Agent* NavCrowd::get(NavAgentId id) const {
    if (id.index >= agents_.size()) return nullptr;
    Agent* a = agents_[id.index].get();
    return a->alive && a->generation == id.generation ? a : nullptr;
}

// Rebuilds the complete Detour parameter set from the slot. The update overwrites the crowd's
// whole copy, so a field left out here would become zero. Off the mesh it does nothing; the values
// wait in a.params until place() succeeds.
void NavCrowd::apply_params(Agent& a) {
    if (!crowd_ || a.crowd < 0) return;
    dtCrowdAgentParams p{};
    p.radius = a.params.radius;
    p.height = a.params.height;
    p.maxAcceleration = a.params.acceleration;
    // Stopped or arrived agents keep their path and brake: steering toward it at
    // speed 0 is a halt that still knows how far the end is.
    p.maxSpeed = a.stopped || a.arrived ? 0.0f : a.params.speed;
    // Both ranges grow with the agent: radius 0.5 looks 6 units around for neighbours and walls,
    // and 15 units ahead when straightening its path.
    p.collisionQueryRange = a.params.radius * 12.0f;
    p.pathOptimizationRange = a.params.radius * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                    DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    p.obstacleAvoidanceType = 0;
    // This filter belongs to the crowd and is separate from filter_. If one is given other rules,
    // the other must follow, or plan() and the crowd's own replanning would disagree on where one
    // may walk.
    p.queryFilterType = 0;
    crowd_->updateAgentParameters(a.crowd, &p);
}

// Puts the agent on the nearest polygon, or leaves it at the given position with crowd index -1. A
// previous crowd agent must be removed before the call, because its index is overwritten here.
// Parameters must already be valid, since they size the search box.
void NavCrowd::place(Agent& a, const glm::vec3& position) {
    a.position = position;
    a.crowd = -1;
    if (!crowd_) return;
    // Half sizes of the box. The default agent (radius 0.5, height 2) searches 1 unit sideways and
    // 2 up and down.
    const float r = std::max(a.params.radius * 2.0f, 1.0f);
    const float h = std::max(a.params.height, 2.0f);
    const float extents[3] = {r, h, r};
    dtPolyRef ref = 0;
    float nearest[3];
    // The search also succeeds when the box holds no polygon and then leaves ref at 0, so both
    // must be tested.
    if (dtStatusFailed(query_->findNearestPoly(&position.x, extents, filter_.get(), &ref, nearest)) || !ref) {
        log::warn("navigation: agent at ({}, {}, {}) is off the navigation mesh", position.x, position.y,
                  position.z);
        return;
    }
    dtCrowdAgentParams p{};
    p.radius = a.params.radius;
    p.height = a.params.height;
    p.maxSpeed = a.params.speed;
    p.maxAcceleration = a.params.acceleration;
    const int idx = crowd_->addAgent(nearest, &p);
    if (idx < 0) {
        log::error("navigation: the crowd is full; agent at ({}, {}, {}) is left off the mesh", position.x,
                   position.y, position.z);
        return;
    }
    a.crowd = idx;
    a.position = glm::vec3(nearest[0], nearest[1], nearest[2]);
    // Replaces the bare set used for adding with the full one, including the 0 speed of an agent
    // that is stopped or has arrived.
    apply_params(a);
}

// The returned id is live even when the agent could not be put on the mesh; on_mesh() tells the
// difference.
NavAgentId NavCrowd::add_agent(const glm::vec3& position, const NavAgentParams& params) {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = std::uint32_t(agents_.size());
        agents_.push_back(std::make_unique<Agent>());
    }
    Agent& a = *agents_[index];
    a.alive = true;
    a.params = params;
    // The fallback comes first, then the floor: NaN becomes 0.5, while 0.01 is raised to 0.05. The
    // floor keeps the ranges derived from the radius above zero.
    a.params.radius = std::max(0.05f, checked(params.radius, 0.5f));
    a.params.height = std::max(0.1f, checked(params.height, 2.0f));
    a.params.speed = checked(params.speed, 3.5f);
    a.params.acceleration = checked(params.acceleration, 8.0f);
    a.params.stopping_distance = checked(params.stopping_distance, 0.0f);
    // A reused slot still holds the last agent's state. The old target may stay, because it is
    // read only while has_target is set.
    a.has_target = a.stopped = a.arrived = false;
    a.target_ref = 0;
    glm::vec3 start = position;
    if (!finite(start)) {
        log::warn("navigation: agent given a non-finite position; it starts at the origin");
        start = glm::vec3(0.0f);
    }
    place(a, start);
    ++count_;
    return {index, a.generation};
}

void NavCrowd::remove_agent(NavAgentId id) {
    Agent* a = get(id);
    if (!a) return;
    // The crowd agent must go while its index is still known. Unknown or stale ids have already
    // returned.
    if (crowd_ && a->crowd >= 0) crowd_->removeAgent(a->crowd);
    a->alive = false;
    a->crowd = -1;
    // Makes every id handed out for this slot stale. On wraparound it skips 0, which would read as
    // no agent.
    if (++a->generation == 0) a->generation = 1;
    free_.push_back(id.index);
    --count_;
}

bool NavCrowd::alive(NavAgentId id) const { return get(id) != nullptr; }
// Counted separately because agents_ also contains free slots.
std::size_t NavCrowd::agent_count() const { return count_; }

// Finds a path to a.target and installs it in the crowd agent at once, instead of requesting it
// from the crowd's queue. Needs an agent in the crowd and both target and target_ref set. On false
// the old corridor is untouched, so the caller must deal with it.
bool NavCrowd::plan(Agent& a) {
    dtCrowdAgent* ag = crowd_->getEditableAgent(a.crowd);
    const dtPolyRef start = ag->corridor.getFirstPoly();
    if (!start) return false;
    dtPolyRef path[max_path];
    int n = 0;
    query_->findPath(start, a.target_ref, ag->npos, &a.target.x, filter_.get(), path, &n, max_path);
    if (n == 0) return false;
    float end[3] = {a.target.x, a.target.y, a.target.z};
    // An unreachable target still yields a path, ending at the polygon the search found closest to
    // it. A last polygon other than target_ref therefore marks a partial path.
    const bool partial = path[n - 1] != a.target_ref;
    // Unreachable (or farther than one corridor holds): walk to the nearest
    // reachable point; the crowd extends a long path as the agent nears its end.
    if (partial) query_->closestPointOnPoly(path[n - 1], &a.target.x, end, nullptr);
    ag->corridor.setCorridor(end, path, n);
    // The cached nearby walls belong to the old path; the crowd collects them again.
    ag->boundary.reset();
    ag->partial = partial;
    // The crowd keeps the real destination here while the corridor may end earlier at the
    // reachable point. The mismatch is how it knows to replan near the end of a partial path.
    ag->targetRef = a.target_ref;
    ag->targetPos[0] = a.target.x, ag->targetPos[1] = a.target.y, ag->targetPos[2] = a.target.z;
    // Marks the request as finished with nothing queued, so path_pending() is false immediately.
    ag->targetState = DT_CROWDAGENT_TARGET_VALID;
    ag->targetPathqRef = DT_PATHQ_INVALID;
    ag->targetReplan = false;
    ag->targetReplanTime = 0.0f;
    return true;
}

// Input refused before planning leaves an earlier destination in force. A failed plan instead
// drops the destination altogether.
bool NavCrowd::set_destination(NavAgentId id, const glm::vec3& destination) {
    Agent* a = get(id);
    if (!a) return false;
    if (!finite(destination)) {
        log::warn("navigation: non-finite destination ignored");
        return false;
    }
    if (a->crowd < 0) {
        log::warn("navigation: agent at ({}, {}, {}) is off the navigation mesh; destination ignored", a->position.x,
                  a->position.y, a->position.z);
        return false;
    }
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(query_->findNearestPoly(&destination.x, &search_extents_.x, filter_.get(), &ref, nearest)) ||
        !ref) {
        log::warn("navigation: destination ({}, {}, {}) is not near the navigation mesh; ignored", destination.x,
                  destination.y, destination.z);
        return false;
    }
    a->target = glm::vec3(nearest[0], nearest[1], nearest[2]);
    a->target_ref = ref;
    a->has_target = true;
    // An arrived agent has top speed 0 in the crowd. Clearing the flag is not enough; the
    // parameters must be pushed again or it would stand still.
    const bool was_arrived = a->arrived;
    a->arrived = false;
    if (!plan(*a)) {
        log::warn("navigation: no path to ({}, {}, {})", destination.x, destination.y, destination.z);
        a->has_target = false;
        // plan() left the previous corridor in place, and the agent would go on walking it.
        crowd_->resetMoveTarget(a->crowd);
    }
    if (was_arrived) apply_params(*a);
    return a->has_target;
}

void NavCrowd::reset_path(NavAgentId id) {
    Agent* a = get(id);
    if (!a) return;
    // A stop() survives this call: only the target and the arrival are cleared.
    a->has_target = false;
    a->arrived = false;
    if (crowd_ && a->crowd >= 0) {
        crowd_->resetMoveTarget(a->crowd);
        apply_params(*a);
    }
}

bool NavCrowd::has_destination(NavAgentId id) const {
    const Agent* a = get(id);
    return a && a->has_target;
}

glm::vec3 NavCrowd::destination(NavAgentId id) const {
    const Agent* a = get(id);
    return a && a->has_target ? a->target : glm::vec3(0.0f);
}

// Cheap lower bound for remaining(), measured to the corridor's end, which is the reachable point
// on a partial path. The agent must be in the crowd.
float NavCrowd::straight_to_end(const Agent& a) const {
    const dtCrowdAgent* ag = crowd_->getAgent(a.crowd);
    const float* t = ag->corridor.getTarget();
    return glm::distance(glm::vec3(ag->npos[0], ag->npos[1], ag->npos[2]), glm::vec3(t[0], t[1], t[2]));
}

// Sums the legs between the corners of the straightened path. From (0,0,0) with corners (3,0,0)
// and (3,0,4) the result is 3 + 4 = 7, and the closing leg adds 0. The agent must be in the crowd.
float NavCrowd::remaining(const Agent& a) const {
    const dtCrowdAgent* ag = crowd_->getAgent(a.crowd);
    if (ag->targetState == DT_CROWDAGENT_TARGET_NONE || ag->corridor.getPathCount() == 0) return 0.0f;
    const float* end = ag->corridor.getTarget();
    float points[max_straight * 3];
    int n = 0;
    query_->findStraightPath(ag->npos, end, ag->corridor.getPath(), ag->corridor.getPathCount(), points, nullptr,
                             nullptr, &n, max_straight);
    glm::vec3 at(ag->npos[0], ag->npos[1], ag->npos[2]);
    float total = 0.0f;
    for (int i = 0; i < n; ++i) {
        const glm::vec3 p(points[3 * i], points[3 * i + 1], points[3 * i + 2]);
        total += glm::distance(at, p);
        at = p;
    }
    // A very winding path has more corners than we list; the rest is a straight line.
    total += glm::distance(at, glm::vec3(end[0], end[1], end[2]));
    return total;
}

float NavCrowd::remaining_distance(NavAgentId id) const {
    const Agent* a = get(id);
    if (!a || !a->has_target || !crowd_ || a->crowd < 0) return 0.0f;
    return remaining(*a);
}

bool NavCrowd::path_pending(NavAgentId id) const {
    const Agent* a = get(id);
    if (!a || !crowd_ || a->crowd < 0) return false;
    const auto s = crowd_->getAgent(a->crowd)->targetState;
    // plan() leaves none of these states behind; they appear when the crowd replans by itself.
    return s == DT_CROWDAGENT_TARGET_REQUESTING || s == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           s == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

void NavCrowd::set_speed(NavAgentId id, float speed) {
    Agent* a = get(id);
    if (!a) return;
    // Must precede the clamp, which is no filter for NaN. A negative speed becomes 0 here, not the
    // default used by add_agent.
    if (!std::isfinite(speed)) return log::warn("navigation: agent speed {} ignored", speed);
    a->params.speed = std::max(0.0f, speed);
    apply_params(*a);
}

float NavCrowd::speed(NavAgentId id) const {
    const Agent* a = get(id);
    return a ? a->params.speed : 0.0f;
}

void NavCrowd::set_acceleration(NavAgentId id, float acceleration) {
    Agent* a = get(id);
    if (!a) return;
    if (!std::isfinite(acceleration)) return log::warn("navigation: agent acceleration {} ignored", acceleration);
    a->params.acceleration = std::max(0.0f, acceleration);
    apply_params(*a);
}

float NavCrowd::acceleration(NavAgentId id) const {
    const Agent* a = get(id);
    return a ? a->params.acceleration : 0.0f;
}

void NavCrowd::set_stopping_distance(NavAgentId id, float distance) {
    Agent* a = get(id);
    if (!a) return;
    if (!std::isfinite(distance)) return log::warn("navigation: stopping distance {} ignored", distance);
    // Not pushed to the crowd, which has no such parameter; update() reads it on its next step.
    a->params.stopping_distance = std::max(0.0f, distance);
}

float NavCrowd::stopping_distance(NavAgentId id) const {
    const Agent* a = get(id);
    return a ? a->params.stopping_distance : 0.0f;
}

void NavCrowd::set_radius(NavAgentId id, float radius) {
    Agent* a = get(id);
    if (!a) return;
    if (!std::isfinite(radius)) return log::warn("navigation: agent radius {} ignored", radius);
    // Does not move the mesh's edges, which were set back by the radius in the build settings.
    a->params.radius = std::max(0.05f, radius);
    apply_params(*a);
}

void NavCrowd::stop(NavAgentId id) {
    Agent* a = get(id);
    if (!a || a->stopped) return;
    // update() skips the arrival test while this is set, so arrival is judged again only after
    // resume().
    a->stopped = true;
    apply_params(*a);
}

void NavCrowd::resume(NavAgentId id) {
    Agent* a = get(id);
    if (!a || !a->stopped) return;
    a->stopped = false;
    apply_params(*a);
}

bool NavCrowd::stopped(NavAgentId id) const {
    const Agent* a = get(id);
    return a && a->stopped;
}

bool NavCrowd::on_mesh(NavAgentId id) const {
    const Agent* a = get(id);
    if (!a || !crowd_ || a->crowd < 0) return false;
    // Having a crowd index is not enough: the crowd marks an agent invalid when it has no polygon
    // to stand on.
    return crowd_->getAgent(a->crowd)->state != DT_CROWDAGENT_STATE_INVALID;
}

// Moves the agent by removing it from the crowd and adding it afresh, so its velocity starts again
// from zero. Returns whether it ended up in the crowd.
bool NavCrowd::warp(NavAgentId id, const glm::vec3& position) {
    Agent* a = get(id);
    if (!a) return false;
    if (!finite(position)) {
        log::warn("navigation: non-finite warp position ignored");
        return on_mesh(id);
    }
    // Before place(), which overwrites the index; it also frees room in a full crowd.
    if (crowd_ && a->crowd >= 0) crowd_->removeAgent(a->crowd);
    place(*a, position);
    // Off the mesh the destination is kept, so a later warp back onto it plans again. After a
    // failed plan no reset is needed, because the fresh crowd agent has no target.
    if (a->crowd >= 0 && a->has_target && !plan(*a)) a->has_target = false;
    return a->crowd >= 0;
}

glm::vec3 NavCrowd::position(NavAgentId id) const {
    // Off the mesh this is the position last given; a stale id gives the origin.
    const Agent* a = get(id);
    return a ? a->position : glm::vec3(0.0f);
}

glm::vec3 NavCrowd::velocity(NavAgentId id) const {
    const Agent* a = get(id);
    if (!a || !crowd_ || a->crowd < 0) return glm::vec3(0.0f);
    const float* v = crowd_->getAgent(a->crowd)->vel;
    return {v[0], v[1], v[2]};
}

void NavCrowd::set_search_extents(const glm::vec3& half_extents) {
    if (!finite(half_extents) || half_extents.x <= 0 || half_extents.y <= 0 || half_extents.z <= 0)
        return log::warn("navigation: search box ({}, {}, {}) ignored", half_extents.x, half_extents.y,
                         half_extents.z);
    // Used for destinations only; place() sizes its own box from the agent.
    search_extents_ = half_extents;
}

void NavCrowd::update(float dt) {
    if (!crowd_) return;
    if (!std::isfinite(dt) || dt <= 0.0f) return;
    crowd_->update(dt, nullptr);
    for (auto& slot : agents_) {
        Agent& a = *slot;
        if (!a.alive || a.crowd < 0) continue;
        const dtCrowdAgent* ag = crowd_->getAgent(a.crowd);
        // Copied before the skips below, since neighbours can push an agent that is stopped or has
        // no destination.
        a.position = glm::vec3(ag->npos[0], ag->npos[1], ag->npos[2]);
        if (!a.has_target || a.stopped) continue;
        // The path is never shorter than the straight line, so most agents are
        // settled without measuring the path.
        const float there = std::max(a.params.stopping_distance, arrive_epsilon);
        const float straight = straight_to_end(a);
        if (!a.arrived) {
            // Both tests matter: with a stopping distance of 1, an end 0.5 away behind a wall but
            // 8 along the path is not an arrival.
            if (straight <= there && remaining(a) <= there) {
                a.arrived = true;
                apply_params(a);
            }
        } else if (straight > there + push_back_margin) {
            // The margin keeps the state from flipping at the border: with a stopping distance of
            // 1 the agent halts at 1 and walks again only beyond 1.25.
            a.arrived = false;
            apply_params(a);
        }
    }
}

} // namespace lp
