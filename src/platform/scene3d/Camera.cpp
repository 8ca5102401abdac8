/*
 * Keeps the list of enabled cameras and converts points between world, screen and viewport space
 * for one camera. on_enable and on_disable maintain the list that main() and all() read. The
 * conversions work out the matrices and pixel size again at each call, so they follow a moved
 * entity, a changed field or a resized window at once.
 */
#include "platform/scene3d/Camera.h"

#include "platform/core/Engine.h"

#include <algorithm>

namespace lp {
namespace {
// Holds plain pointers and owns nothing: a camera has to pass through on_disable before it is
// destroyed, or the list keeps a dangling entry.
std::vector<Camera*>& live() {
    static std::vector<Camera*> cameras;
    return cameras;
}
} // namespace

LP_BEHAVIOUR(Camera, Behaviour) {
    c.field<&Camera::orthographic>("orthographic");
    c.field<&Camera::fov>("fov");
    c.field<&Camera::orthographic_size>("orthographic_size");
    c.field<&Camera::near_clip>("near");
    c.field<&Camera::far_clip>("far");
    c.field<&Camera::clear_color>("clear_color");
    c.field<&Camera::is_main>("main");
    c.field<&Camera::target_width>("target_width");
    c.field<&Camera::target_height>("target_height");
    c.field<&Camera::depth>("depth");
    c.op<&Camera::set_orthographic_size>("set_orthographic_size");
    c.op<&Camera::set_fov>("set_fov");
    c.op<&Camera::set_orthographic>("set_orthographic");
    c.op<&Camera::set_clear_color>("set_clear_color");
}

// is_main is true by default, so cameras with a target size must be skipped here explicitly. Null
// when no enabled camera qualifies.
Camera* Camera::main() {
    for (Camera* c : live())
        if (c->is_main && !c->renders_to_texture()) return c;
    return nullptr;
}

const std::vector<Camera*>& Camera::all() { return live(); }

void Camera::on_enable() { live().push_back(this); }

// The others keep their order, but a camera enabled again goes to the end and may lose its turn in
// main().
void Camera::on_disable() { std::erase(live(), this); }

Vec2 Camera::pixel_size() const {
    if (renders_to_texture()) return {float(target_width), float(target_height)};
    Vec2 s = Engine::exists() ? Engine::current().input().screen_size() : Vec2(1280, 720);
    // At least one pixel each way, so aspect() never divides by a zero height.
    return glm::max(s, Vec2(1));
}

float Camera::aspect() const {
    Vec2 s = pixel_size();
    return s.x / s.y;
}

Mat4 Camera::view() const { return camera::view(entity().position(), entity().rotation()); }

Mat4 Camera::projection() const {
    return orthographic ? camera::orthographic(orthographic_size, aspect(), near_clip, far_clip)
                        : camera::perspective(fov, aspect(), near_clip, far_clip);
}

Vec3 Camera::world_to_screen(const Vec3& world) const {
    return camera::world_to_screen(view(), projection(), pixel_size(), world);
}

Vec3 Camera::screen_to_world(const Vec3& screen) const {
    return camera::screen_to_world(view(), projection(), pixel_size(), screen);
}

// Goes through screen pixels: world to screen, then screen to viewport.
Vec3 Camera::world_to_viewport(const Vec3& world) const { return screen_to_viewport(world_to_screen(world)); }

Vec3 Camera::viewport_to_world(const Vec3& viewport) const { return screen_to_world(viewport_to_screen(viewport)); }

Vec3 Camera::screen_to_viewport(const Vec3& screen) const { return camera::screen_to_viewport(pixel_size(), screen); }

Vec3 Camera::viewport_to_screen(const Vec3& viewport) const {
    return camera::viewport_to_screen(pixel_size(), viewport);
}

camera::Ray Camera::screen_point_to_ray(const Vec2& screen) const {
    return camera::screen_ray(view(), projection(), pixel_size(), screen);
}

// Needs no pixel size of its own, though projection() still uses it through aspect().
camera::Ray Camera::viewport_point_to_ray(const Vec2& viewport) const {
    return camera::viewport_ray(view(), projection(), viewport);
}

} // namespace lp
