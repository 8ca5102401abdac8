#pragma once
// A camera entity: looks down its own +Z. Perspective (vertical field of view) or
// orthographic (`orthographic_size` is half the visible height). The main camera is
// the one the screen shows: Camera::main() is the first enabled camera with `main`
// (is_main) set (the game switches cameras by activating one and deactivating the others).
// A camera with a target size draws into its own picture (the map, the character
// preview) that UI images show; it is never the main camera.
//
// Screen points are pixels from the bottom-left corner, y up, with the distance in
// front of the camera as z; viewport points run 0..1 across the same way.
#include "platform/core/Behaviour.h"
#include "platform/render/CameraMath.h"

#include <vector>

namespace lp {

class Camera : public Behaviour {
public:
    bool orthographic = false;
    float fov = 60;                // degrees, vertical
    float orthographic_size = 5;
    float near_clip = 0.3f;
    float far_clip = 1000;
    Color clear_color{0.03f, 0.04f, 0.10f, 1};
    bool is_main = true;            // "main" in scene files
    std::int32_t target_width = 0;  // > 0 with target_height: draws into its own picture
    std::int32_t target_height = 0;
    std::int32_t depth = 0;         // render-to-picture cameras draw in ascending depth

    static Camera* main();
    // Every enabled camera, in the order they were enabled.
    static const std::vector<Camera*>& all();

    bool renders_to_texture() const { return target_width > 0 && target_height > 0; }
    // The size in pixels of what this camera draws into (the screen, or its picture).
    Vec2 pixel_size() const;
    float pixel_width() const { return pixel_size().x; }
    float pixel_height() const { return pixel_size().y; }
    float aspect() const;

    Mat4 view() const;
    Mat4 projection() const;

    Vec3 world_to_screen(const Vec3& world) const;
    Vec3 screen_to_world(const Vec3& screen) const;
    Vec3 world_to_viewport(const Vec3& world) const;
    Vec3 viewport_to_world(const Vec3& viewport) const;
    Vec3 screen_to_viewport(const Vec3& screen) const;
    Vec3 viewport_to_screen(const Vec3& viewport) const;
    camera::Ray screen_point_to_ray(const Vec2& screen) const;
    camera::Ray viewport_point_to_ray(const Vec2& viewport) const;

    void set_orthographic_size(float s) { orthographic_size = s; }
    void set_fov(float degrees) { fov = degrees; }
    void set_orthographic(bool on) { orthographic = on; }
    void set_clear_color(Color c) { clear_color = c; }

    void on_enable() override;
    void on_disable() override;
};

} // namespace lp
