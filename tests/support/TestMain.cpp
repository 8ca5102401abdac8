// main() of every test program: tests run without a display or a sound device and
// read the source tree's assets unless told otherwise.
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
#ifdef LAMPION_SOURCE_DIR
    setenv("LAMPION_ASSETS", LAMPION_SOURCE_DIR "/assets", 0);
#endif
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
