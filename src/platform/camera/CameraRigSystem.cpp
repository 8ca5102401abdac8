#include "platform/camera/CameraRigSystem.h"

#include "platform/camera/CameraDirector.h"

namespace lp {

LP_SUBSYSTEM(CameraRigSystem);

namespace {

void drive_all(bool in_physics_step) {
    // A copy: a director's placement may enable or disable another.
    const std::vector<CameraDirector*> list = CameraDirector::all();
    for (CameraDirector* d : list)
        if (d->update_in_physics_step == in_physics_step) d->drive();
}

} // namespace

void CameraRigSystem::physics_step(float) {
    drive_all(true);
}

void CameraRigSystem::after_late_update(const Time&) {
    drive_all(false);
}

} // namespace lp
