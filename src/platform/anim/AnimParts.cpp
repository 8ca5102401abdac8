#include "platform/anim/AnimParts.h"

#include "platform/core/Entity.h"
#include "platform/core/Log.h"

namespace lp {

Entity* AnimParts::find(Entity& root, std::string_view path) {
    for (const Part& p : parts_) {
        if (p.key == path.data() && p.length == path.size()) return p.entity.get();
    }
    Entity* e = root.find_path(path);
    if (!e) log::warn("animation on '{}': no part '{}' below it to move", root.path(), path);
    parts_.push_back(Part{path.data(), path.size(), Ref<Entity>(e)});
    return e;
}

void AnimParts::apply(Entity& root, const std::vector<AnimFrame::Pose>& poses) {
    for (const auto& pose : poses) {
        Entity* part = find(root, pose.path);
        if (!part) continue;
        if (pose.has_position()) part->set_local_position(pose.position);
        if (pose.has_rotation()) part->set_local_rotation(pose.rotation);
        if (pose.has_scale()) part->set_local_scale(pose.scale);
    }
}

} // namespace lp
