// Drawing cost at 1280 x 720 with the offscreen video driver (software GL here):
// 2,000 meshes with 200 distinct materials, lit by lanterns and fogged like the
// fairground at night, plus a HUD's worth of UI text.
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/CameraMath.h"
#include "platform/render/Primitives.h"
#include "platform/render/Renderer.h"
#include "platform/render/Gl.h"
#include "platform/scene3d/RenderSystem.h"
#include "platform/window/Window.h"

#include <benchmark/benchmark.h>
#include <glm/gtc/matrix_transform.hpp>

#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

namespace {

// Builds a fixed scene of primitives once, loads a game scene beside it, and times drawing in four
// benchmarks. scene() and game() build on their first call and return the same pointer afterwards;
// the benchmarks call them before their loops, so setup is not timed. game() goes through scene()
// first because it needs the window. A failed setup shows up as a null renderer or render pointer,
// which each benchmark tests before drawing. The loops end an iteration with glFinish and a swap,
// so the time covers completed drawing and not just queued commands.
struct Scene {
    std::unique_ptr<lp::Window> window;
    std::unique_ptr<lp::Renderer> renderer;
    std::vector<std::unique_ptr<lp::Mesh>> meshes;
    std::vector<lp::Material> materials;
    struct Item {
        int mesh, material;
        glm::mat4 model;
    };
    std::vector<Item> items;
    lp::FrameSetup setup;
};

Scene* scene() {
    static Scene* s = [] {
        // The final 0 keeps a driver already set in the environment. This has to run before the
        // window is created, because SDL reads the variable when its video part starts.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        auto* sc = new Scene();
        lp::WindowOptions o;
        // With vsync on, a swap could wait for the display and the wait would be counted as
        // drawing time.
        o.vsync = false;
        o.target_fps = 0;
        sc->window = lp::Window::create(o);
        if (!sc->window) return sc;
        sc->renderer = std::make_unique<lp::Renderer>();
        sc->renderer->set_screen_size(sc->window->drawable_width(), sc->window->drawable_height());
        for (auto m : {lp::primitives::cube(), lp::primitives::sphere(), lp::primitives::cylinder(),
                       lp::primitives::cone(), lp::primitives::capsule()})
            sc->meshes.push_back(std::make_unique<lp::Mesh>(m));
        // A fixed seed gives the same colours and placements on each run, so timings can be
        // compared.
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> u(0, 1);
        const char* shaders[] = {"Lit", "Lit", "Lit", "Unlit", "KolvekDev/DoubleSideKolvekDev"};
        for (int i = 0; i < 200; ++i) {
            lp::Material m;
            m.shader = shaders[i % 5];
            m.color = {u(rng), u(rng), u(rng), 1};
            sc->materials.push_back(m);
        }
        for (int i = 0; i < 2000; ++i) {
            // x falls in -40..40, y in 0..3 and z in -10..70.
            glm::vec3 p{u(rng) * 80 - 40, u(rng) * 3, u(rng) * 80 - 10};
            // Read right to left: scale by 0.5 to 1.5, turn about the y axis, then move into
            // place. Moving first would swing the mesh around the origin.
            glm::mat4 model = glm::translate(glm::mat4(1), p) *
                              glm::rotate(glm::mat4(1), u(rng) * 6.28f, glm::vec3(0, 1, 0)) *
                              glm::scale(glm::mat4(1), glm::vec3(0.5f + u(rng)));
            // 200 is a multiple of 5, so a material stays with one mesh: items 7 and 207 both use
            // mesh 2 and material 7. That makes 200 mesh and material pairs with 10 items each.
            sc->items.push_back({i % 5, i % 200, model});
        }
        sc->setup.view = lp::camera::view({0, 6, -20}, glm::angleAxis(glm::radians(12.f), glm::vec3(1, 0, 0)));
        sc->setup.projection = lp::camera::perspective(60, 1280.f / 720.f, 0.3f, 200);
        sc->setup.fog = {true, {0.05f, 0.04f, 0.1f, 1}, 20, 90};
        for (int i = 0; i < 24; ++i)
            sc->setup.lights.push_back({{float(i % 6) * 12 - 30, 3, float(i / 6) * 15}, {1, 0.7f, 0.4f}, 10, 2});
        return sc;
    }();
    return s;
}

void BM_Fairground2000Meshes(benchmark::State& state) {
    Scene* s = scene();
    if (!s->renderer) {
        state.SkipWithError("no offscreen GL");
        return;
    }
    // Works on a copy, so clearing the lights for one run leaves the shared scene lit for the
    // others.
    lp::FrameSetup setup = s->setup;
    if (state.range(0) == 0) setup.lights.clear();
    int calls = 0;
    for (auto _ : state) {
        s->renderer->begin_frame(setup);
        for (const auto& it : s->items) s->renderer->submit(*s->meshes[std::size_t(it.mesh)],
                                                            s->materials[std::size_t(it.material)], it.model);
        calls = s->renderer->end_frame();
        glFinish();
        s->window->swap();
    }
    // A rate counter is divided by the elapsed time: 120 iterations in 2 seconds show as 60.
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = calls;
}
// The body only tests the argument for 0. The 24 matches the number of lights scene() creates but
// does not set it, so change both together.
BENCHMARK(BM_Fairground2000Meshes)->ArgName("lanterns")->Arg(24)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HudText200Labels(benchmark::State& state) {
    Scene* s = scene();
    if (!s->renderer) {
        state.SkipWithError("no offscreen GL");
        return;
    }
    lp::FrameSetup flat;
    flat.sky.enabled = false;
    // Looked up once before the loop, which keeps the lookup out of the timing.
    lp::Font& font = s->renderer->font("DejaVuSans", 20);
    int calls = 0;
    for (auto _ : state) {
        s->renderer->begin_frame(flat);
        for (int i = 0; i < 200; ++i) {
            // Ten columns by twenty rows: i = 57 lands at x = 896, y = 180. The last label, i =
            // 199, ends at 1272 by 716, just inside 1280 by 720.
            glm::vec4 r{float(i % 10) * 128, float(i / 10) * 36, 120, 32};
            s->renderer->ui().rect(r, {0.1f, 0.1f, 0.2f, 0.8f});
            s->renderer->ui().text(font, "Rp. 15000 Koin", r, {1, 0.9f, 0.6f, 1}, lp::TextAlign::center,
                                   lp::TextVAlign::middle);
        }
        calls = s->renderer->end_frame();
        glFinish();
        s->window->swap();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = calls;
}
BENCHMARK(BM_HudText200Labels)->Unit(benchmark::kMillisecond)->UseRealTime();

// The real fairground: the Game scene with its game behaviours, drawn by the render
// system from the main camera (sky, fog, lanterns, stalls, strings, HUD).
struct GameScene {
    std::unique_ptr<lp::Engine> engine;
    lp::RenderSystem* render = nullptr;
};

GameScene* game() {
    static GameScene* g = [] {
        auto* gs = new GameScene();
        Scene* s = scene();
        if (!s->renderer) return gs;
        lp::log::set_console(false);
        lp::EngineOptions eo;
        eo.headless = false;
        gs->engine = std::make_unique<lp::Engine>(eo);
        gs->engine->input().set_screen_size({float(s->window->drawable_width()), float(s->window->drawable_height())});
        gs->render = gs->engine->subsystem<lp::RenderSystem>();
        lp::LoadErrors errors;
        // The tests run left to right and stop at the first failure, so the scene loads only once
        // the GPU is attached. Setting render to null is how the benchmarks learn of a failure.
        if (!gs->render || !gs->render->attach_gpu() || !gs->engine->load_scene_now("Game", errors)) gs->render = nullptr;
        return gs;
    }();
    return g;
}

// One whole frame: logic, physics, UI layout and the draw.
void BM_GameSceneFrame(benchmark::State& state) {
    GameScene* g = game();
    if (!g->render) {
        state.SkipWithError("no offscreen GL or the Game scene did not load");
        return;
    }
    for (auto _ : state) {
        // The step is fixed at 1/60 s however long the drawing takes, so the simulation does not
        // depend on the machine's speed.
        g->engine->frame(1.f / 60);
        glFinish();
        scene()->window->swap();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = g->render->stats().draw_calls;
    state.counters["meshes"] = g->render->stats().meshes;
}
BENCHMARK(BM_GameSceneFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The draw alone (the same frame drawn again).
void BM_GameSceneDrawOnly(benchmark::State& state) {
    GameScene* g = game();
    if (!g->render) {
        state.SkipWithError("no offscreen GL or the Game scene did not load");
        return;
    }
    // One untimed full frame comes first, so that redraw() has a prepared frame to repeat.
    g->engine->frame(1.f / 60);
    for (auto _ : state) {
        g->render->redraw();
        glFinish();
        scene()->window->swap();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = g->render->stats().draw_calls;
}
BENCHMARK(BM_GameSceneDrawOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
