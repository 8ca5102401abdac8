#pragma once
// A composed model: primitives placed and painted as one mesh, read from
// assets/art/meshes/NAME.json:
//   {"parts": [{"primitive": "Cube", "position": [0, 0.5, 0], "rotation": [0, 0, 0],
//               "scale": [2, 1, 1], "color": [0.8, 0.2, 0.2, 1]}, ...]}
// Each part's colour is painted into the vertices, so a whole stall counter or a
// lantern string draws in one call with a white material. A part's "slot" (0 unless
// given) says which of the renderer's materials it is drawn with: a mask's face
// picture lives in slot 1 while its rim stays in slot 0.
#include "platform/core/Asset.h"
#include "platform/render/MeshData.h"

#include <string>
#include <vector>

namespace lp {

struct MeshPart {
    std::string primitive = "Cube";
    Vec3 position{0};
    Vec3 rotation{0};  // Euler degrees
    Vec3 scale{1};
    Color color{1, 1, 1, 1};
    std::int32_t slot = 0;
};

// A drawable shape: one mesh per material slot.
struct MeshShape {
    std::vector<MeshData> slots;
};

struct MeshModel {
    std::vector<MeshPart> parts;
    MeshShape shape;  // the parts put together, by slot

    // Builds shape from parts; false (with the part's index in `error`) on an unknown primitive.
    bool build(std::string& error);
};

template <> struct AssetTraits<MeshModel> {
    static const char* kind() { return "mesh"; }
    static std::shared_ptr<const MeshModel> load(const std::string& name, LoadErrors& errors);
};

// A primitive by name ("Cube", "Sphere", ...) or a composed model by asset name; an
// empty result (and a log line, once per name) when neither exists.
std::shared_ptr<const MeshShape> find_mesh_shape(const std::string& name);

} // namespace lp
