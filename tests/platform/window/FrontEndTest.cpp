// The window front end as the runner drives it: start on an engine, frames with
// window events, the F3 overlay, F12 and --screenshot pictures.
#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/render/Texture.h"
#include "platform/scene3d/Camera.h"
#include "platform/window/WindowFrontEnd.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

void push_key(SDL_Keycode k) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    SDL_PushEvent(&e);
}

} // namespace

TEST(WindowFrontEnd, RunsFramesWithTheOverlayAndWritesScreenshots) {
    namespace fs = std::filesystem;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    fs::path home = fs::temp_directory_path() / ("lampion-front-" + std::to_string(::getpid()));
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    std::string error;
    lp::WindowOptions o;
    o.width = 320;
    o.height = 180;
    o.vsync = false;
    o.target_fps = 0;
    auto front = lp::WindowFrontEnd::open(o, error);
    ASSERT_NE(front, nullptr) << error;
    lp::EngineOptions eo;
    eo.headless = false;
    lp::Engine engine(eo);
    ASSERT_TRUE(front->start(engine, error)) << error;
    engine.scene().create_entity("Camera")->add<lp::Camera>();
    engine.time().target_frame_rate = 0;

    push_key(SDLK_F3);   // the debug overlay opens and draws over the frame
    push_key(SDLK_F12);  // a picture of this frame goes to the data folder
    for (int i = 0; i < 3; ++i) {
        engine.frame(1.f / 60);
        front->after_frame(engine);
    }
    int shots = 0;
    if (fs::exists(home / "lampion" / "screenshots"))
        for (const auto& f : fs::directory_iterator(home / "lampion" / "screenshots"))
            shots += f.path().extension() == ".png";
    EXPECT_EQ(shots, 1);

    std::string file = (home / "last.png").string();
    ASSERT_TRUE(front->screenshot(file));
    auto bytes = lp::files::read_bytes(file);
    ASSERT_TRUE(bytes);
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    ASSERT_TRUE(lp::Texture::decode_png(*bytes, w, h, rgba));
    EXPECT_EQ(w, front->window().drawable_width());
    EXPECT_EQ(h, front->window().drawable_height());
    EXPECT_FALSE(front->quit_requested());
    fs::remove_all(home);
}
