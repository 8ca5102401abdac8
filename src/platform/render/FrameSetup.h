#pragma once
// Everything a frame's drawing needs to know before the first mesh: the camera, the
// sky, the fog and the lights. The night market is lit by a dim moon (the sun slot),
// a cool ambient and the stalls' lanterns as point lights.
#include <glm/glm.hpp>

#include <vector>

namespace lp {

struct DirectionalLight {
    glm::vec3 direction{0.3f, -1.f, 0.4f};  // the way the light travels
    glm::vec3 color{0.35f, 0.4f, 0.55f};
    float intensity = 1;
};

struct PointLight {
    glm::vec3 position{0};
    glm::vec3 color{1.f, 0.75f, 0.4f};
    float range = 6;
    float intensity = 1.5f;
};

struct Fog {
    bool enabled = false;
    glm::vec4 color{0.05f, 0.05f, 0.12f, 1};
    float start = 10;  // linear by distance from the camera
    float end = 60;
};

struct Sky {
    bool enabled = true;  // false: the clear colour alone
    glm::vec4 top{0.02f, 0.03f, 0.10f, 1};
    glm::vec4 horizon{0.16f, 0.10f, 0.22f, 1};
    glm::vec4 bottom{0.04f, 0.03f, 0.06f, 1};
};

struct FrameSetup {
    glm::mat4 view{1};        // camera::view(...)
    glm::mat4 projection{1};  // camera::perspective(...) or camera::orthographic(...)
    glm::vec4 clear_color{0, 0, 0, 1};
    Sky sky;
    Fog fog;
    glm::vec3 ambient{0.22f, 0.2f, 0.28f};
    DirectionalLight sun;
    // Any number; the 8 nearest the camera light the frame.
    std::vector<PointLight> lights;
};

} // namespace lp
