/*
 * Keeps the entity tree, its cached world transforms and its attached behaviours. Local position,
 * rotation and scale are what is stored; setters that take world values convert them through the
 * parent. Transform writes go through mark_dirty, which flags the subtree and bumps versions, and
 * the next read of a world position or rotation rebuilds the cache on demand, parents first.
 * Activation changes and behaviour start-up are handed to the scene, but only for entities
 * attached to it.
 */
#include "platform/core/Entity.h"

#include "platform/core/Behaviour.h"
#include "platform/core/Scene.h"

#include <algorithm>

namespace lp {

Entity::~Entity() = default;

std::string Entity::path() const {
    std::string p;
    // Prepending on the way up gives root-first order: Arm under Body becomes "/Body/Arm".
    for (const Entity* e = this; e; e = e->parent_) p = "/" + e->name_ + p;
    return p;
}

void Entity::set_active(bool on) {
    if (active_self_ == on) return;
    active_self_ = on;
    bool parent_active = parent_ ? parent_->active_in_hierarchy_ : true;
    // A staging copy keeps its own flag but stays inactive in the hierarchy, so no lifecycle calls
    // follow.
    if (!attached_ || !scene_) {
        active_in_hierarchy_ = false;
        return;
    }
    // Under an inactive parent the effective state stays false whichever way the flag goes, so the
    // scene isn't told.
    if (parent_active) scene_->on_entity_activation(this);
}

void Entity::set_active_in_hierarchy(bool on) { active_in_hierarchy_ = on; }

Entity* Entity::find_child(std::string_view n) const {
    for (Entity* c : children_)
        if (c->name_ == n) return c;
    return nullptr;
}

// Takes one part per turn: empty parts and "." stay put and ".." climbs, so "../Arm/" finds the
// sibling Arm. An empty path gives this entity; a missing child or a climb past the root gives
// null.
Entity* Entity::find_path(std::string_view path) {
    Entity* e = this;
    while (!path.empty() && e) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        if (part == "..") e = e->parent_;
        else if (!part.empty() && part != ".") e = e->find_child(part);
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return e;
}

bool Entity::is_descendant_of(const Entity* a) const {
    for (const Entity* e = parent_; e; e = e->parent_)
        if (e == a) return true;
    return false;
}

void Entity::set_parent(Entity* np, bool keep_world) {
    // Parenting to itself or to a descendant would close a loop that the upward walks could not
    // leave.
    if (np == parent_ || np == this || (np && np->is_descendant_of(this))) return;
    // World values must be read before the links change, as they are derived through the old
    // parent.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossy_scale();
    if (scene_) {
        if (parent_) {
            auto& sib = parent_->children_;
            sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
        } else if (attached_) {
            scene_->remove_root(this);
        }
    } else if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = np;
    if (np) np->children_.push_back(this);
    else if (scene_ && attached_) scene_->roots_.push_back(this);
    if (keep_world) {
        if (np) {
            Quat pr = np->rotation();
            Vec3 ps = np->lossy_scale();
            local_rotation_ = glm::normalize(glm::inverse(pr) * wr);
            local_position_ = np->inverse_transform_point(wp);
            // A world scale of 6 under a parent scale of 3 becomes 2; a zero parent axis gives 0
            // rather than infinity.
            auto safe_div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
            local_scale_ = {safe_div(ws.x, ps.x), safe_div(ws.y, ps.y), safe_div(ws.z, ps.z)};
        } else {
            local_position_ = wp;
            local_rotation_ = wr;
            local_scale_ = ws;
        }
    }
    mark_dirty();
    if (scene_ && attached_) {
        bool parent_active = np ? np->active_in_hierarchy_ : true;
        bool now = parent_active && active_self_;
        // Compares effective states, so a move between two active parents triggers no activation
        // calls.
        if (now != active_in_hierarchy_) scene_->on_entity_activation(this);
    }
}

// ---- transform -----------------------------------------------------------------

void Entity::mark_dirty() {
    // One counter serves all entities, so each mark stores a higher number than the marks before
    // it.
    static std::uint64_t counter = 1;
    auto visit = [](auto& self, Entity* e) -> void {
        e->version_ = ++counter;
        if (e->dirty_) return;  // its subtree is already dirty and bumped since its last read
        e->dirty_ = true;
        for (Entity* c : e->children_) self(self, c);
    };
    // Always walk the children of the entity written to: one of them may have been
    // read (and cleaned) since this entity was last marked.
    version_ = ++counter;
    dirty_ = true;
    for (Entity* c : children_) visit(visit, c);
}

// Reading the parent cleans it first, so a clean entity has clean ancestors. That is why
// mark_dirty may stop at a dirty child: nothing below it can be clean.
void Entity::refresh_world() const {
    if (!dirty_) return;
    Mat4 local = math::trs(local_position_, local_rotation_, local_scale_);
    if (parent_) {
        world_ = parent_->world_matrix() * local;
        // Tracked apart from the matrix, whose columns also carry scale.
        world_rotation_ = glm::normalize(parent_->rotation() * local_rotation_);
    } else {
        world_ = local;
        world_rotation_ = local_rotation_;
    }
    dirty_ = false;
}

const Mat4& Entity::world_matrix() const {
    refresh_world();
    return world_;
}

// Writing the value a transform already has changes nothing: animation writes every
// part's pose every frame, most of it unchanged, and marking costs a subtree walk.
void Entity::set_local_position(const Vec3& p) {
    if (p == local_position_) return;
    local_position_ = p;
    mark_dirty();
}
void Entity::set_local_rotation(const Quat& r) {
    // Compared after normalising because the stored value is normalised too; the raw input might
    // differ only in length.
    Quat n = glm::normalize(r);
    if (n == local_rotation_) return;
    local_rotation_ = n;
    mark_dirty();
}
void Entity::set_local_transform(const Vec3& p, const Quat& r, const Vec3& s) {
    Quat n = glm::normalize(r);
    if (p == local_position_ && n == local_rotation_ && s == local_scale_) return;
    local_position_ = p;
    local_rotation_ = n;
    local_scale_ = s;
    mark_dirty();
}
void Entity::set_local_scale(const Vec3& s) {
    if (s == local_scale_) return;
    local_scale_ = s;
    mark_dirty();
}

// Column 3 of a glm matrix holds the translation.
Vec3 Entity::position() const { return Vec3(world_matrix()[3]); }
Quat Entity::rotation() const {
    refresh_world();
    return world_rotation_;
}
// Multiplies the scales axis by axis up the tree and ignores rotation: (2,1,1) under (3,1,1) gives
// (6,1,1) even if the child is turned.
Vec3 Entity::lossy_scale() const {
    Vec3 s = local_scale_;
    for (const Entity* e = parent_; e; e = e->parent_) s *= e->local_scale_;
    return s;
}

void Entity::set_position(const Vec3& p) {
    local_position_ = parent_ ? parent_->inverse_transform_point(p) : p;
    mark_dirty();
}

void Entity::set_rotation(const Quat& r) {
    local_rotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * r) : glm::normalize(r);
    mark_dirty();
}

void Entity::set_position_and_rotation(const Vec3& p, const Quat& r) {
    // One walk of the subtree for both (physics writes every body's pose each step).
    Vec3 lp = parent_ ? parent_->inverse_transform_point(p) : p;
    Quat lr = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * r) : glm::normalize(r);
    if (lp == local_position_ && lr == local_rotation_) return;
    local_position_ = lp;
    local_rotation_ = lr;
    mark_dirty();
}

Vec3 Entity::forward() const { return rotation() * math::forward; }
Vec3 Entity::right() const { return rotation() * math::right; }
Vec3 Entity::up() const { return rotation() * math::up; }

Vec3 Entity::transform_point(const Vec3& local) const { return Vec3(world_matrix() * Vec4(local, 1)); }

Vec3 Entity::inverse_transform_point(const Vec3& world) const {
    // Undo translation, rotation and scale separately: a zero scale axis maps to 0
    // instead of poisoning the result with infinities.
    Vec3 d = glm::inverse(rotation()) * (world - position());
    // Without rotation, at position 10 and scale 2, a world x of 16 maps to 3.
    Vec3 s = lossy_scale();
    return {s.x != 0 ? d.x / s.x : 0, s.y != 0 ? d.y / s.y : 0, s.z != 0 ? d.z / s.z : 0};
}

Vec3 Entity::transform_direction(const Vec3& local) const { return rotation() * local; }
Vec3 Entity::inverse_transform_direction(const Vec3& world) const { return glm::inverse(rotation()) * world; }

void Entity::translate(const Vec3& delta, bool in_own_axes) {
    set_position(position() + (in_own_axes ? rotation() * delta : delta));
}

void Entity::rotate(const Vec3& euler_degrees, bool in_own_axes) {
    Quat q = math::euler(euler_degrees);
    // Multiplying on the right turns about the entity's own axes, on the left about the world's.
    set_rotation(in_own_axes ? rotation() * q : q * rotation());
}

void Entity::look_at(const Vec3& point, const Vec3& world_up) {
    set_rotation(math::look_rotation(point - position(), world_up, rotation()));
}

// ---- components ----------------------------------------------------------------

Behaviour* Entity::add(std::unique_ptr<Behaviour> b) {
    Behaviour* raw = b.get();
    // Set first because hooks reach their entity through this pointer.
    raw->entity_ = this;
    components_.push_back(std::move(b));
    if (scene_ && attached_ && active_in_hierarchy_) {
        scene_->register_behaviour(raw);
        // Set before on_create so that a set_enabled call inside the hook gets past its created_
        // check.
        raw->created_ = true;
        raw->on_create();
        // on_create may have disabled or destroyed the behaviour or switched the entity off, so
        // the state is tested again here.
        if (raw->enabled_ && active_in_hierarchy_ && !raw->destroyed_) scene_->enable_behaviour(raw);
    }
    return raw;
}

} // namespace lp
