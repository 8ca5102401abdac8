/*
 * Keeps a list of enabled directors and, when one is driven, copies the live virtual camera's
 * position and rotation to the main camera entity. Without a live camera the main one stays where
 * it is.
 */
#include "platform/camera/CameraDirector.h"

#include <algorithm>

LP_BEHAVIOUR(lp::CameraDirector, lp::CameraDirector) {
    using D = lp::CameraDirector;
    c.field<&D::main_camera>("main_camera");
    c.field<&D::update_in_physics_step>("update_in_physics_step");
    c.op<&D::set_update_physics>("set_update_physics");
    c.op<&D::drive>("drive");
}

namespace lp {
namespace {

std::vector<CameraDirector*>& directors() {
    static std::vector<CameraDirector*> list;
    return list;
}

} // namespace

const std::vector<CameraDirector*>& CameraDirector::all() {
    return directors();
}

void CameraDirector::drive() {
    VirtualCamera* cam = VirtualCamera::live();
    if (!cam) return;
    Entity* main = main_camera ? main_camera.get() : entity_ptr();
    if (&cam->entity() == main) return;  // the main camera is the virtual one itself
    // Must precede the copy below, or the main camera would get the placement from an earlier
    // call.
    cam->place();
    main->set_position_and_rotation(cam->entity().position(), cam->entity().rotation());
}

void CameraDirector::on_enable() {
    directors().push_back(this);
}

void CameraDirector::on_disable() {
    // The list holds plain pointers, so a director has to leave it when disabled.
    std::erase(directors(), this);
}

} // namespace lp
