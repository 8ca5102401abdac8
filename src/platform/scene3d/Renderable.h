#pragma once
// Base of every component that puts something into the 3D picture (meshes, sprites,
// lines, particles, world labels, ground arcs). The render system walks the active
// scene once per camera and hands each enabled one the frame to submit into. Hiding
// a renderer is disabling it (set_enabled(false)): the entity and its other
// behaviours carry on.
#include "platform/core/Behaviour.h"
#include "platform/scene3d/RenderCache.h"

namespace lp {

class Renderable : public Behaviour {
public:
    // Needs a GL context; only the render system calls it.
    virtual void submit(RenderCache& cache) = 0;
};

} // namespace lp
