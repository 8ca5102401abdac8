#pragma once
// An off-screen picture a camera draws into (the map camera, the character preview)
// and the UI then shows as an image. Its texture is stored bottom row first; the UI
// batch flips it back.
#include "platform/render/Image.h"
#include "platform/render/Texture.h"

#include <memory>

namespace lp {

class RenderTarget {
public:
    RenderTarget(int width, int height);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    bool ok() const { return ok_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Recreates the buffers at a new size (the texture object changes).
    void resize(int width, int height);
    const std::shared_ptr<Texture>& texture() const { return texture_; }

    void bind() const;  // draws go here until another target (or the screen) is bound
    Image read() const;

private:
    void create();
    void destroy();

    unsigned fbo_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
    bool ok_ = false;
    std::shared_ptr<Texture> texture_;
};

} // namespace lp
