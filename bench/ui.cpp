// UI layout, hit-testing and the draw list for a HUD-sized tree: 500 widgets (50
// panels of 10 buttons, each button a picture with a caption) on one canvas.
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiLayout.h"

#include <benchmark/benchmark.h>

namespace {

struct Hud {
    Hud() {
        lp::log::set_console(false);
        lp::Entity* canvas = engine.scene().create_entity("Canvas");
        canvas->add<lp::Canvas>();
        for (int p = 0; p < 50; ++p) {
            lp::Entity* panel = engine.scene().create_entity("Panel", canvas);
            auto* rt = panel->add<lp::RectTransform>();
            rt->anchor_min = rt->anchor_max = rt->pivot = {0, 0};
            rt->anchored_position = {static_cast<float>(p % 10) * 128, static_cast<float>(p / 10) * 144};
            rt->size = {128, 144};
            auto* grid = panel->add<lp::GridLayout>();
            grid->cell_size = {60, 26};
            grid->spacing = {4, 2};
            for (int b = 0; b < 10; ++b) {
                lp::Entity* button = engine.scene().create_entity("Button", panel);
                button->add<lp::RectTransform>();
                button->add<lp::UiImage>();
                button->add<lp::Button>();
                button->add<lp::Label>()->text = "Beli";
            }
        }
    }
    lp::Engine engine;
};

void BM_Layout500(benchmark::State& state) {
    Hud hud;
    lp::UiLayout layout;
    for (auto _ : state) {
        layout.build(hud.engine.scene(), {1280, 720});
        benchmark::DoNotOptimize(layout.nodes().data());
    }
}
BENCHMARK(BM_Layout500)->Unit(benchmark::kMicrosecond);

// One press: the point is hit-tested and the target found (the layout is built once a frame).
void BM_HitTest500(benchmark::State& state) {
    Hud hud;
    lp::UiLayout layout;
    layout.build(hud.engine.scene(), {1280, 720});
    float x = 0;
    for (auto _ : state) {
        x = x > 1270 ? 3 : x + 37;
        benchmark::DoNotOptimize(layout.press_target(layout.hit({x, 700 - x * 0.5f})));
    }
}
BENCHMARK(BM_HitTest500);

// Layout and draw list together, refilling one list as the renderer does.
void BM_DrawList500(benchmark::State& state) {
    Hud hud;
    lp::UiDrawList list;
    for (auto _ : state) {
        lp::ui::build_draw_list(hud.engine.scene(), list);
        benchmark::DoNotOptimize(list.items.data());
    }
}
BENCHMARK(BM_DrawList500)->Unit(benchmark::kMicrosecond);

// A whole frame with a finger tapping a button every other frame (layout included).
void BM_FrameWithTaps500(benchmark::State& state) {
    Hud hud;
    bool down = false;
    for (auto _ : state) {
        if (down)
            hud.engine.input().pointer_up(0, {30, 12});
        else
            hud.engine.input().pointer_down(0, {30, 12});
        down = !down;
        hud.engine.frame(1.0f / 60);
    }
}
BENCHMARK(BM_FrameWithTaps500)->Unit(benchmark::kMicrosecond);

} // namespace
