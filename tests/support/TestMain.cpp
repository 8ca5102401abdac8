// main() of every test program: tests run without a display or a sound device and
// read the source tree's assets unless told otherwise.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
#ifdef LAMPION_SOURCE_DIR
    setenv("LAMPION_ASSETS", LAMPION_SOURCE_DIR "/assets", 0);
#endif
#if defined(__SANITIZE_ADDRESS__)
    // The software GL driver keeps a few allocations for the life of the process and
    // is unloaded before the leak check runs, so its stacks cannot be suppressed by
    // name. Programs that open GL contexts skip the leak check; all others keep it.
    std::string_view self = argc > 0 ? argv[0] : "";
    for (std::string_view gl : {"test_platform_render", "test_platform_window", "test_platform_scene3d", "test_scene"})
        if (self.find(gl) != std::string_view::npos) __lsan_disable();
#endif
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
