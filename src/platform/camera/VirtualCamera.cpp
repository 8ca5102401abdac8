/*
 * Tracks enabled virtual cameras in a shared list and picks the live one from it on each call, so
 * priority changes count at once.
 */
#include "platform/camera/VirtualCamera.h"

#include <algorithm>

LP_BEHAVIOUR(lp::VirtualCamera, lp::VirtualCamera) {
    c.field<&lp::VirtualCamera::priority>("priority");
    c.op<&lp::VirtualCamera::set_priority>("set_priority");
}

namespace lp {
namespace {

// In the order they were enabled.
std::vector<VirtualCamera*>& enabled_cameras() {
    static std::vector<VirtualCamera*> list;
    return list;
}

} // namespace

VirtualCamera* VirtualCamera::live() {
    VirtualCamera* best = nullptr;
    // The >= lets a later camera win a tie: of priorities 5, 10 and 10, the third is chosen.
    for (VirtualCamera* c : enabled_cameras())
        if (!best || c->priority >= best->priority) best = c;
    return best;
}

void VirtualCamera::on_enable() {
    enabled_cameras().push_back(this);
}

void VirtualCamera::on_disable() {
    std::erase(enabled_cameras(), this);
}

} // namespace lp
