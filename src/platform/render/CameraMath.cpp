#include "platform/render/CameraMath.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace lp::camera {
namespace {

// GL's eye space looks down -Z with +X right; our cameras look down +Z with +X right.
// Flipping the camera's local Z maps one onto the other. It is a mirror, so triangles
// whose right-handed normal points outwards reach the screen clockwise: the renderer
// sets the front face to clockwise to match.
const glm::mat4 kFlipZ = glm::scale(glm::mat4(1), glm::vec3(1, 1, -1));

float safe_aspect(float aspect) { return aspect > 1e-6f ? aspect : 1.f; }

} // namespace

glm::mat4 perspective(float fov_y_degrees, float aspect, float near_clip, float far_clip) {
    float fov = std::clamp(fov_y_degrees, 0.01f, 179.f);
    return glm::perspective(glm::radians(fov), safe_aspect(aspect), near_clip, far_clip);
}

glm::mat4 orthographic(float size, float aspect, float near_clip, float far_clip) {
    float h = std::max(size, 1e-6f);
    float w = h * safe_aspect(aspect);
    return glm::ortho(-w, w, -h, h, near_clip, far_clip);
}

glm::mat4 view(const glm::vec3& position, const glm::quat& rotation) {
    glm::mat4 camera_to_world = glm::translate(glm::mat4(1), position) * glm::mat4_cast(rotation);
    return kFlipZ * glm::inverse(camera_to_world);
}

glm::vec3 world_to_screen(const glm::mat4& view, const glm::mat4& projection, const glm::vec2& screen_size,
                          const glm::vec3& world) {
    glm::vec4 eye = view * glm::vec4(world, 1);
    glm::vec4 clip = projection * eye;
    float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    glm::vec3 ndc = glm::vec3(clip) / w;
    return {(ndc.x * 0.5f + 0.5f) * screen_size.x, (ndc.y * 0.5f + 0.5f) * screen_size.y, -eye.z};
}

glm::vec3 screen_to_world(const glm::mat4& view, const glm::mat4& projection, const glm::vec2& screen_size,
                          const glm::vec3& screen) {
    // Unproject at depth `screen.z` in front of the camera: find the eye-space point on
    // the line through the pixel with eye z = -distance.
    glm::vec2 ndc{screen_size.x > 0 ? screen.x / screen_size.x * 2.f - 1.f : 0.f,
                  screen_size.y > 0 ? screen.y / screen_size.y * 2.f - 1.f : 0.f};
    glm::mat4 inv_proj = glm::inverse(projection);
    glm::vec4 n = inv_proj * glm::vec4(ndc, -1, 1);
    glm::vec4 f = inv_proj * glm::vec4(ndc, 1, 1);
    glm::vec3 a = glm::vec3(n) / n.w;
    glm::vec3 b = glm::vec3(f) / f.w;
    float dz = b.z - a.z;
    float t = std::abs(dz) > 1e-12f ? (-screen.z - a.z) / dz : 0.f;
    glm::vec3 eye = a + (b - a) * t;
    return glm::vec3(glm::inverse(view) * glm::vec4(eye, 1));
}

glm::vec3 screen_to_viewport(const glm::vec2& screen_size, const glm::vec3& screen) {
    return {screen_size.x > 0 ? screen.x / screen_size.x : 0.f, screen_size.y > 0 ? screen.y / screen_size.y : 0.f,
            screen.z};
}

glm::vec3 viewport_to_screen(const glm::vec2& screen_size, const glm::vec3& viewport) {
    return {viewport.x * screen_size.x, viewport.y * screen_size.y, viewport.z};
}

Ray viewport_ray(const glm::mat4& view, const glm::mat4& projection, const glm::vec2& viewport) {
    glm::vec2 ndc = viewport * 2.f - 1.f;
    glm::mat4 inv = glm::inverse(projection * view);
    glm::vec4 n = inv * glm::vec4(ndc, -1, 1);
    glm::vec4 f = inv * glm::vec4(ndc, 1, 1);
    glm::vec3 a = glm::vec3(n) / n.w;
    glm::vec3 b = glm::vec3(f) / f.w;
    glm::vec3 d = b - a;
    float len = glm::length(d);
    return {a, len > 1e-12f ? d / len : glm::vec3(0, 0, 1)};
}

Ray screen_ray(const glm::mat4& view, const glm::mat4& projection, const glm::vec2& screen_size,
               const glm::vec2& screen) {
    glm::vec2 vp{screen_size.x > 0 ? screen.x / screen_size.x : 0.f, screen_size.y > 0 ? screen.y / screen_size.y : 0.f};
    return viewport_ray(view, projection, vp);
}

} // namespace lp::camera
