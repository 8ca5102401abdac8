#pragma once
// The primitive shapes every model of the fairground is built from. Sizes are the
// ones the scene files assume: a unit cube, a sphere of diameter 1, a capsule and a
// cylinder 2 tall with radius 0.5 (both along Y, centred), a cone 1 tall with radius
// 0.5 standing on y = 0, a 10 x 10 ground plane facing up, and a unit quad facing -Z
// (towards a camera that looks down +Z at it).
#include "platform/render/MeshData.h"

#include <optional>
#include <string_view>

namespace lp::primitives {

MeshData cube();
MeshData sphere(int segments = 24, int rings = 16);
MeshData capsule(int segments = 24, int rings = 16);
MeshData cylinder(int segments = 24);
MeshData cone(int segments = 24);
MeshData plane();
MeshData quad();

// "Cube", "Sphere", "Capsule", "Cylinder", "Cone", "Plane", "Quad"; nullopt otherwise.
std::optional<MeshData> by_name(std::string_view name);

} // namespace lp::primitives
