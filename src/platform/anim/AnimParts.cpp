/*
 * Turns pose paths into child entities, remembering each lookup, and writes the poses to their
 * local transforms.
 */
#include "platform/anim/AnimParts.h"

#include "platform/core/Entity.h"
#include "platform/core/Log.h"

namespace lp {

Entity* AnimParts::find(Entity& root, std::string_view path) {
    for (const Part& p : parts_) {
        // Compares address and length, not the text, so equal text stored elsewhere is searched
        // for again.
        if (p.key == path.data() && p.length == path.size()) return p.entity.get();
    }
    Entity* e = root.find_path(path);
    if (!e) log::warn("animation on '{}': no part '{}' below it to move", root.path(), path);
    // A failed search is stored too, which keeps the warning to one per remembered path until
    // reset().
    parts_.push_back(Part{path.data(), path.size(), Ref<Entity>(e)});
    return e;
}

void AnimParts::apply(Entity& root, const std::vector<AnimFrame::Pose>& poses) {
    for (const auto& pose : poses) {
        Entity* part = find(root, pose.path);
        if (!part) continue;
        part->set_local_transform(pose.has_position() ? pose.position : part->local_position(),
                                  pose.has_rotation() ? pose.rotation : part->local_rotation(),
                                  pose.has_scale() ? pose.scale : part->local_scale());
    }
}

} // namespace lp
