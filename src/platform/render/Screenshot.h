#pragma once
// Reading what was drawn: the back buffer (before the swap) as an Image, ready to be
// checked by tests or written out as a PNG by F12 and --screenshot.
#include "platform/render/Image.h"

#include <string>

namespace lp::screenshot {

// The screen's back buffer (call before the window swaps).
Image read_back_buffer(int width, int height);
// Whatever framebuffer is bound for reading (render targets use this).
Image read_bound_framebuffer(int width, int height);
bool save_back_buffer(const std::string& path, int width, int height);

} // namespace lp::screenshot
