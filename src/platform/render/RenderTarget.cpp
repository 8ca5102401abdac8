/*
 * Couples a colour texture and a depth renderbuffer in one framebuffer object, so a pass can be
 * drawn off screen and later sampled or read back. The constructor and resize() build through
 * create(), and resize() calls destroy() first, so the GL names, size and ok_ change together. A
 * current GL context is needed throughout, destruction included.
 */
#include "platform/render/RenderTarget.h"

#include "platform/core/Log.h"
#include "platform/render/Gl.h"
#include "platform/render/Screenshot.h"

#include <algorithm>

namespace lp {
// Zero-sized attachments would make the framebuffer incomplete, so both sides are at least 1.
RenderTarget::RenderTarget(int width, int height) : width_(std::max(width, 1)), height_(std::max(height, 1)) {
    create();
}

RenderTarget::~RenderTarget() { destroy(); }

void RenderTarget::create() {
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // No mipmaps exist here, and GL's default minifying filter would need them.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    texture_ = std::make_shared<Texture>(tex, width_, height_, true);

    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width_, height_);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    ok_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!ok_) log::error("Render target {}x{} is not usable on this GPU", width_, height_);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void RenderTarget::destroy() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    fbo_ = depth_ = 0;
    // Drops only this object's reference; a pointer kept from texture() still refers to the old
    // picture after a resize.
    texture_.reset();
}

void RenderTarget::resize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    // Compared after clamping, so asking a 1x1 target for 0x0 keeps its texture.
    if (width == width_ && height == height_) return;
    destroy();
    width_ = width;
    height_ = height;
    create();
}

void RenderTarget::bind() const { glBindFramebuffer(GL_FRAMEBUFFER, fbo_); }

Image RenderTarget::read() const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    Image img = screenshot::read_bound_framebuffer(width_, height_);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return img;
}

} // namespace lp
