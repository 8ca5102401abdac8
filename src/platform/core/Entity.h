#pragma once
// An entity of a scene: a name, tag and layer, an active flag, a place in the tree
// and a transform (local position, rotation and scale; world values derived).
// Behaviours are attached to it as components.
#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace lp {

class Behaviour;
class Scene;
struct TemplateSource;

class Entity final : public Object {
public:
    const ClassInfo* class_info() const override;

    // ---- identity
    const std::string& name() const { return name_; }
    void set_name(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void set_tag(std::string t) { tag_ = std::move(t); }
    bool compare_tag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void set_layer(int l) { layer_ = l; }
    Scene* scene() const { return scene_; }
    // Path from the scene root, names joined by '/', starting with '/'.
    std::string path() const;

    // ---- activation
    bool active_self() const { return active_self_; }
    bool active_in_hierarchy() const { return active_in_hierarchy_; }
    void set_active(bool on);
    bool pending_destroy() const { return pending_destroy_; }
    // Destroyed at the end of the frame (or after this many seconds of scaled time).
    void destroy();
    void destroy_after(float seconds);

    // ---- hierarchy
    Entity* parent() const { return parent_; }
    const std::vector<Entity*>& children() const { return children_; }
    Entity* child(std::size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    Entity* find_child(std::string_view name) const;
    // Below this entity, names joined by '/'.
    Entity* find_path(std::string_view path);
    // Parent change keeping the world placement (true) or the local values (false).
    // nullptr detaches to the scene root.
    void set_parent(Entity* parent, bool keep_world = true);
    bool is_descendant_of(const Entity* e) const;

    // ---- transform
    const Vec3& local_position() const { return local_position_; }
    const Quat& local_rotation() const { return local_rotation_; }
    const Vec3& local_scale() const { return local_scale_; }
    void set_local_position(const Vec3& p);
    void set_local_rotation(const Quat& r);
    void set_local_scale(const Vec3& s);
    // All three at once (one change for the subtree instead of three).
    void set_local_transform(const Vec3& p, const Quat& r, const Vec3& s);
    void set_local_euler(const Vec3& degrees) { set_local_rotation(math::euler(degrees)); }
    Vec3 local_euler() const { return math::to_euler(local_rotation_); }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 euler() const { return math::to_euler(rotation()); }
    Vec3 lossy_scale() const;
    void set_position(const Vec3& p);
    void set_rotation(const Quat& r);
    void set_euler(const Vec3& degrees) { set_rotation(math::euler(degrees)); }
    void set_position_and_rotation(const Vec3& p, const Quat& r);

    const Mat4& world_matrix() const;
    Vec3 forward() const;
    Vec3 right() const;
    Vec3 up() const;
    Vec3 transform_point(const Vec3& local) const;
    Vec3 inverse_transform_point(const Vec3& world) const;
    Vec3 transform_direction(const Vec3& local) const;     // rotation only
    Vec3 inverse_transform_direction(const Vec3& world) const;
    void translate(const Vec3& delta, bool in_own_axes = true);
    void rotate(const Vec3& euler_degrees, bool in_own_axes = true);
    void look_at(const Vec3& point, const Vec3& world_up = math::up);
    // Bumped whenever this entity's world placement may have changed (own or an ancestor's write).
    std::uint64_t transform_version() const { return version_; }

    // ---- components
    const std::vector<std::unique_ptr<Behaviour>>& components() const { return components_; }
    template <class T> T* get() const;
    template <class T> std::vector<T*> get_all() const;
    // Self first, then children depth first; inactive ones only when asked.
    template <class T> T* get_in_children(bool include_inactive = false) const;
    template <class T> std::vector<T*> get_all_in_children(bool include_inactive = false) const;
    // Self first, then each parent upwards.
    template <class T> T* get_in_parents() const;
    // Adds a behaviour; when the entity is active its lifecycle starts at once.
    template <class T> T* add();
    Behaviour* add(std::unique_ptr<Behaviour> b);

    // Where this entity was read from, so it can be copied as a template.
    const std::shared_ptr<const TemplateSource>& source() const { return source_; }
    void set_source(std::shared_ptr<const TemplateSource> s) { source_ = std::move(s); }

    bool persistent() const { return persistent_; }
    // Use Scene::make_persistent at run time; the loader sets the flag on roots it reads.
    void set_persistent(bool on) { persistent_ = on; }

private:
    friend class Scene;
    Entity() = default;
    ~Entity() override;

    void mark_dirty();
    void refresh_world() const;
    void set_active_in_hierarchy(bool on);

    std::string name_ = "Entity";
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool active_self_ = true;
    bool active_in_hierarchy_ = false;
    bool pending_destroy_ = false;
    bool persistent_ = false;
    bool attached_ = false;  // part of the live scene (not a staging copy being read)
    Scene* scene_ = nullptr;
    Entity* parent_ = nullptr;
    std::vector<Entity*> children_;
    std::vector<std::unique_ptr<Behaviour>> components_;
    std::shared_ptr<const TemplateSource> source_;

    Vec3 local_position_{0};
    Quat local_rotation_{1, 0, 0, 0};
    Vec3 local_scale_{1};
    mutable Mat4 world_{1};
    mutable Quat world_rotation_{1, 0, 0, 0};
    mutable bool dirty_ = true;
    std::uint64_t version_ = 1;
};

} // namespace lp

// Component searches are templates defined with Behaviour: include "platform/core/Behaviour.h".
