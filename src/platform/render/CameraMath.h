#pragma once
// Camera conversions as plain functions of the camera's matrices and the screen size,
// so they are the same in the renderer, in ray casts and in tests without a window.
// Screen points are pixels with (0, 0) at the bottom-left corner and y up; viewport
// points run 0..1 across the screen the same way. The third component of a screen
// point is the distance in front of the camera in world units.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace lp::camera {

struct Ray {
    glm::vec3 origin{0};
    glm::vec3 direction{0, 0, 1};  // unit length
    glm::vec3 point(float distance) const { return origin + direction * distance; }
};

// Vertical field of view in degrees. Our world is +Z forward, so a camera looks down
// its local +Z; view() turns a camera transform into the matrix the renderer uses.
glm::mat4 perspective(float fov_y_degrees, float aspect, float near_clip, float far_clip);
// `size` is half the visible height in world units.
glm::mat4 orthographic(float size, float aspect, float near_clip, float far_clip);
glm::mat4 view(const glm::vec3& position, const glm::quat& rotation);

// World point -> screen pixels (x, y) plus distance along the camera's forward (z).
// A point behind the camera gets a negative z.
glm::vec3 world_to_screen(const glm::mat4& view, const glm::mat4& projection, const glm::vec2& screen_size,
                          const glm::vec3& world);
// Screen pixels plus distance in front of the camera -> world point.
glm::vec3 screen_to_world(const glm::mat4& view, const glm::mat4& projection, const glm::vec2& screen_size,
                          const glm::vec3& screen);
glm::vec3 screen_to_viewport(const glm::vec2& screen_size, const glm::vec3& screen);
glm::vec3 viewport_to_screen(const glm::vec2& screen_size, const glm::vec3& viewport);

// The ray from the near plane through a screen (or viewport) point.
Ray screen_ray(const glm::mat4& view, const glm::mat4& projection, const glm::vec2& screen_size,
               const glm::vec2& screen);
Ray viewport_ray(const glm::mat4& view, const glm::mat4& projection, const glm::vec2& viewport);

// SDL reports pointers with y down from the top; the screen convention above has y up.
inline glm::vec2 pointer_to_screen(const glm::vec2& pointer, const glm::vec2& screen_size) {
    return {pointer.x, screen_size.y - pointer.y};
}

} // namespace lp::camera
