// The scene's components drawn through the render system into an offscreen window,
// read back as pixels; and the camera component's conversions.
#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/SceneFile.h"
#include "platform/render/Screenshot.h"
#include "platform/scene3d/Camera.h"
#include "platform/scene3d/CameraEffects.h"
#include "platform/scene3d/Environment.h"
#include "platform/scene3d/GroundArc.h"
#include "platform/scene3d/LineRenderer.h"
#include "platform/scene3d/ParticleSystem.h"
#include "platform/scene3d/WorldLabel.h"
#include "platform/scene3d/MeshRenderer.h"
#include "platform/scene3d/RenderSystem.h"
#include "platform/scene3d/SpriteRenderer.h"
#include "platform/ui/UiDrawList.h"
#include "platform/window/Window.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <fstream>

namespace {

// The drawn picture has this size, and the pixel positions in the tests below are worked out from
// it.
constexpr int W = 320, H = 180;

::testing::AssertionResult near(glm::u8vec4 got, glm::ivec3 want, int tol = 4) {
    // Alpha is not compared. With the default tolerance a channel of 251 still passes for 255, and
    // 250 fails.
    for (int i = 0; i < 3; ++i)
        if (std::abs(int(got[i]) - want[i]) > tol)
            return ::testing::AssertionFailure() << "pixel (" << int(got.r) << ", " << int(got.g) << ", "
                                                 << int(got.b) << "), wanted (" << want.r << ", " << want.g << ", "
                                                 << want.b << ")";
    return ::testing::AssertionSuccess();
}

// One window serves the whole suite, while the engine and its scene are built anew for each test.
// The helpers place flat-coloured objects before a black background, so the colour at a given
// pixel can be predicted.
class SceneDraw : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The final 0 keeps a driver that the environment already names.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        lp::WindowOptions o;
        o.width = W;
        o.height = H;
        o.vsync = false;
        o.target_fps = 0;
        // Released into a static pointer because the window has to outlive the single tests;
        // TearDownTestSuite deletes it, which is harmless if it never opened.
        window_ = lp::Window::create(o).release();
    }
    static void TearDownTestSuite() { delete window_; }

    void SetUp() override {
        ASSERT_NE(window_, nullptr) << "the offscreen video driver did not open";
        lp::EngineOptions eo;
        eo.headless = false;
        engine_ = std::make_unique<lp::Engine>(eo);
        // The tests run no window loop, so the screen size is handed to the engine by hand, in
        // drawable pixels.
        engine_->input().set_screen_size({float(window_->drawable_width()), float(window_->drawable_height())});
        rs_ = engine_->subsystem<lp::RenderSystem>();
        ASSERT_NE(rs_, nullptr);
        ASSERT_TRUE(rs_->attach_gpu());
        // The effects are global and not part of the engine, so a fade left by one test would
        // otherwise tint the next.
        lp::camera_fx().clear();
    }
    void TearDown() override {
        // The engine goes while the window is still open, so its GPU resources can still be
        // released.
        engine_.reset();
        lp::camera_fx().clear();
    }

    // A camera at the origin looking down +Z on black, no sky or fog.
    lp::Camera* plain_camera() {
        lp::Entity* cam = engine_->scene().create_entity("Camera");
        auto* c = cam->add<lp::Camera>();
        c->clear_color = {0, 0, 0, 1};
        return c;
    }
    // The Unlit shader takes lighting out of the result, so the pixel shows the material's colour
    // and can be compared directly.
    lp::MeshRenderer* unlit(const char* name, const char* mesh, lp::Vec3 at, lp::Color color) {
        lp::Entity* e = engine_->scene().create_entity(name);
        e->set_position(at);
        auto* m = e->add<lp::MeshRenderer>();
        m->mesh = mesh;
        m->material(0).shader = "Unlit";
        m->material(0).color = color;
        return m;
    }
    lp::Image frame() {
        engine_->frame(1.f / 60);
        // Read before the swap, because the contents of the back buffer are not dependable
        // afterwards.
        lp::Image img = lp::screenshot::read_back_buffer(window_->drawable_width(), window_->drawable_height());
        window_->swap();
        return img;
    }
    glm::ivec2 pixel_of(const lp::Camera& c, lp::Vec3 world) {
        lp::Vec3 s = c.world_to_screen(world);
        // Screen y counts up from the bottom while image rows count down from the top: in a
        // picture 180 high, y = 0 is row 179.
        return {int(s.x), window_->drawable_height() - 1 - int(s.y)};
    }

    static lp::Window* window_;
    std::unique_ptr<lp::Engine> engine_;
    lp::RenderSystem* rs_ = nullptr;
};

lp::Window* SceneDraw::window_ = nullptr;

} // namespace

TEST_F(SceneDraw, RenderersShowWhereTheCameraSeesThemAndHideWhenDisabled) {
    // Emptied so that the "NoSuchMesh" entry found below has to come from this test.
    lp::log::clear();
    lp::Camera* cam = plain_camera();
    lp::MeshRenderer* red = unlit("Red", "Cube", {0, 0, 6}, {1, 0, 0, 1});
    unlit("Missing", "NoSuchMesh", {-2.5f, 0, 6}, {0, 1, 0, 1});
    lp::Entity* card = engine_->scene().create_entity("Card");
    card->set_position({2.5f, 0, 6});
    auto* sprite = card->add<lp::SpriteRenderer>();
    sprite->color = {0, 0, 1, 1};
    sprite->billboard = true;

    lp::Image img = frame();
    glm::ivec2 mid = pixel_of(*cam, {0, 0, 6}), left = pixel_of(*cam, {-2.5f, 0, 6}),
               right = pixel_of(*cam, {2.5f, 0, 6});
    EXPECT_TRUE(near(img.at(mid.x, mid.y), {255, 0, 0}));
    EXPECT_TRUE(near(img.at(left.x, left.y), {255, 0, 255})) << "a missing mesh shows the magenta stand-in";
    EXPECT_TRUE(lp::log::contains("NoSuchMesh"));
    EXPECT_TRUE(near(img.at(right.x, right.y), {0, 0, 255}));
    EXPECT_TRUE(near(img.at(2, 2), {0, 0, 0}));
    EXPECT_GE(rs_->stats().draw_calls, 3);

    red->set_enabled(false);
    img = frame();
    EXPECT_TRUE(near(img.at(mid.x, mid.y), {0, 0, 0})) << "a disabled renderer is hidden";
}

TEST_F(SceneDraw, LinesParticlesLabelsAndArcsAllLeaveMarks) {
    plain_camera();
    lp::Entity* e = engine_->scene().create_entity("Thing");
    e->set_position({0, 0, 5});
    // Each entry adds one kind of renderer to the same entity. The loop disables it after its
    // frame, so the next count starts from black again.
    struct Case {
        const char* what;
        std::function<lp::Renderable*()> make;
    } cases[] = {
        {"a line across the view", [&]() -> lp::Renderable* {
             auto* l = e->add<lp::LineRenderer>();
             l->points = {{-3, 0, 5}, {3, 0, 5}};
             l->width = 0.3f;
             return l;
         }},
        {"a particle burst", [&]() -> lp::Renderable* {
             auto* p = e->add<lp::ParticleSystem>();
             p->looping = false;
             p->burst = 60;
             p->speed = 0.5f;
             // Equal start and end sizes, like the equal colours below, keep the burst at full
             // strength from its first frame.
             p->start_size = p->end_size = 0.4f;
             p->end_color = p->start_color;
             p->play();
             return p;
         }},
        {"a world label", [&]() -> lp::Renderable* {
             auto* w = e->add<lp::WorldLabel>();
             w->text = "Rp. 150";
             w->offset = lp::Vec3(0);
             w->height = 1.0f;
             return w;
         }},
        {"a ground arc seen from above it", [&]() -> lp::Renderable* {
             // The arc lies flat, and seen from its own height it would show only its edge;
             // lowering the entity lets the camera look down on it.
             e->set_position({0, -1.5f, 5});
             auto* a = e->add<lp::GroundArc>();
             a->radius = 3;
             a->angle = 360;
             a->fill = 1;
             return a;
         }},
    };
    for (const auto& c : cases) {
        lp::Renderable* r = c.make();
        lp::Image img = frame();
        // Every second pixel of every second row is sampled, 14400 in all. More than 30 lit ones
        // rule out a few stray pixels; blue is not counted.
        int lit = 0;
        for (int y = 0; y < H; y += 2)
            for (int x = 0; x < W; x += 2)
                if (img.at(x, y).r > 40 || img.at(x, y).g > 40) ++lit;
        EXPECT_GT(lit, 30) << c.what;
        r->set_enabled(false);
    }
}

TEST_F(SceneDraw, EqualMaterialsBatchIntoOneCall) {
    plain_camera();
    // Eight columns and five rows. Each box sets up its own material, so the batching has to go by
    // equal values and not by a shared object.
    for (int i = 0; i < 40; ++i) unlit("Box", "Cube", {float(i % 8) - 4, float(i / 8) - 2, 12}, {0.8f, 0.2f, 0.2f, 1});
    frame();
    EXPECT_EQ(rs_->stats().meshes, 40);
    EXPECT_EQ(rs_->stats().batches, 1);
}

TEST_F(SceneDraw, CameraEffectsCoverTheViewAndWearOff) {
    plain_camera();
    lp::camera_fx().fade({1, 1, 1, 1}, 1.0f);
    // Half way through the fade the screen is fully covered.
    for (int i = 0; i < 29; ++i) engine_->frame(1.f / 60);
    // This is the 30th frame, so it lands at 0.5 s of the one-second fade, where the cover is at
    // its fullest.
    lp::Image img = frame();
    EXPECT_GT(img.at(W / 2, H / 2).r, 240);
    // 70 frames come to about 1.17 s, past the end of the fade.
    for (int i = 0; i < 40; ++i) engine_->frame(1.f / 60);
    EXPECT_FALSE(lp::camera_fx().fading());

    lp::camera_fx().shake(0.5f);
    EXPECT_NE(lp::camera_fx().shake_offset(), lp::Vec2(0));
    // Ticked by hand without a frame: 0.6 s outlasts the 0.5 s shake, and the offset must return
    // to exactly zero.
    lp::camera_fx().tick(0.6f);
    EXPECT_EQ(lp::camera_fx().shake_offset(), lp::Vec2(0));
}

TEST_F(SceneDraw, UiListDrawsInItsRectanglesWithYFromTheBottom) {
    plain_camera();
    frame();  // any frame: the list below goes into a pass of its own
    lp::UiDrawList list;
    list.screen_size = {float(W), float(H)};
    lp::UiDrawItem box;
    // Position first, then size, so it covers x from 10 to 50 and y from 10 to 40, counted from
    // the bottom.
    box.rect = {{10, 10}, {40, 30}};  // near the bottom-left corner
    box.clip = {{0, 0}, {float(W), float(H)}};
    box.color = {0, 1, 0, 1};
    list.items.push_back(box);
    lp::UiDrawItem clipped = box;
    clipped.rect = {{100, 100}, {50, 50}};
    // Only the lowest 10 by 10 corner of the 50 by 50 box may show, so the probe at 105 is lit and
    // the one at 130 is not.
    clipped.clip = {{100, 100}, {10, 10}};
    clipped.color = {1, 1, 0, 1};
    list.items.push_back(clipped);
    // Copied from box and not from clipped, so it keeps the clip that covers the whole screen.
    lp::UiDrawItem bar = box;
    bar.rect = {{200, 20}, {100, 20}};
    bar.fill = lp::ImageFill::horizontal;
    // Half of 100 units from x = 200 fills up to 250; the probes at 220 and 280 lie on either
    // side.
    bar.fill_amount = 0.5f;
    bar.color = {1, 0, 0, 1};
    list.items.push_back(bar);

    lp::Renderer& r = *rs_->renderer();
    lp::FrameSetup s;
    // With the sky on, the probes that expect black would read its colour.
    s.sky.enabled = false;
    r.begin_frame(s);
    // The lookup finds no texture, so the items are drawn in their plain colours.
    lp::RenderSystem::draw_ui_list(r, list, [](const std::string&) { return nullptr; });
    r.end_frame();
    lp::Image img = lp::screenshot::read_back_buffer(W, H);
    window_->swap();
    EXPECT_TRUE(near(img.at(30, H - 25), {0, 255, 0}));
    // The same distance from the top must stay black, which catches a picture drawn upside down.
    EXPECT_TRUE(near(img.at(30, 25), {0, 0, 0}));
    EXPECT_TRUE(near(img.at(105, H - 105), {255, 255, 0}));
    EXPECT_TRUE(near(img.at(130, H - 130), {0, 0, 0})) << "outside its clip";
    EXPECT_TRUE(near(img.at(220, H - 30), {255, 0, 0}));
    EXPECT_TRUE(near(img.at(280, H - 30), {0, 0, 0})) << "past the fill";
}

// The fairground as the window draws it, with the whole game behind it.
TEST_F(SceneDraw, GameSceneIsNotBlankAndHasItsSkyAtTheTop) {
    lp::LoadErrors errors;
    bool loaded = engine_->load_scene_now("Game", errors);
    ASSERT_TRUE(loaded) << (errors.lines().empty() ? "" : errors.lines().front());

    lp::Image img = frame();
    // Collects the distinct colours of about 6400 samples, packed as one number each; a cleared or
    // nearly empty picture would give only a handful.
    std::set<std::uint32_t> colours;
    for (int y = 0; y < H; y += 3)
        for (int x = 0; x < W; x += 3) {
            auto p = img.at(x, y);
            colours.insert(std::uint32_t(p.r) << 16 | std::uint32_t(p.g) << 8 | p.b);
        }
    EXPECT_GT(colours.size(), 50u) << "the fairground drew next to nothing";
    EXPECT_GT(rs_->stats().meshes, 100);
    EXPECT_LT(rs_->stats().draw_calls, 300);

    // The top of the picture is sky: between the scene's sky-top and horizon colours.
    const lp::Environment* env = lp::Environment::current();
    ASSERT_NE(env, nullptr);
    auto top = img.at(W / 2, 1);
    // Either end of the gradient may be the brighter one in a channel, hence the min and max
    // below; the slack of 2 absorbs rounding.
    lp::Vec4 a = env->sky_top.vec() * 255.f, b = env->sky_horizon.vec() * 255.f;
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(top[i] + 2, std::min(a[i], b[i])) << "channel " << i;
        EXPECT_LE(top[i] - 2, std::max(a[i], b[i])) << "channel " << i;
    }
}

TEST_F(SceneDraw, CameraConvertsBetweenScreenViewportAndWorld) {
    lp::Camera* cam = plain_camera();
    // A camera away from the origin and turned on two axes shows up swapped axes or wrong signs
    // that a plain pose would hide.
    cam->entity().set_position({3, 2, -7});
    cam->entity().set_euler({20, 30, 0});
    const lp::Vec2 size = cam->pixel_size();
    ASSERT_EQ(size, lp::Vec2(W, H));

    for (lp::Vec3 world : {lp::Vec3(3, 1, 5), lp::Vec3(-4, 0, 2), lp::Vec3(10, 5, 20)}) {
        lp::Vec3 s = cam->world_to_screen(world);
        // The way back works because the screen point keeps its depth in z.
        lp::Vec3 back = cam->screen_to_world(s);
        EXPECT_NEAR(glm::distance(back, world), 0.f, 1e-3f);
        lp::Vec3 v = cam->world_to_viewport(world);
        // Viewport values are fractions of the picture: 0.5 across 320 pixels is 160.
        EXPECT_NEAR(v.x * size.x, s.x, 1e-2f);
        EXPECT_NEAR(v.y * size.y, s.y, 1e-2f);
        lp::camera::Ray ray = cam->screen_point_to_ray({s.x, s.y});
        // Measured from the ray's own origin, which need not be the camera's position. A dot
        // product above 0.9999 means less than one degree apart.
        lp::Vec3 to = glm::normalize(world - ray.origin);
        EXPECT_GT(glm::dot(to, ray.direction), 0.9999f);
    }
    lp::camera::Ray centre = cam->viewport_point_to_ray({0.5f, 0.5f});
    EXPECT_GT(glm::dot(centre.direction, cam->entity().forward()), 0.9999f);

    // Orthographic: `orthographic_size` is half the visible height.
    cam->entity().set_euler({0, 0, 0});
    cam->set_orthographic(true);
    cam->set_orthographic_size(4);
    // Four units above the centre is exactly the half height, so y lands on the upper edge at 1; z
    // is the distance of 10 ahead of the camera.
    lp::Vec3 top = cam->world_to_viewport(cam->entity().position() + lp::Vec3(0, 4, 10));
    EXPECT_NEAR(top.y, 1.f, 1e-4f);
    EXPECT_NEAR(top.z, 10.f, 1e-3f);
}

TEST_F(SceneDraw, MainCameraIsTheEnabledMainOne) {
    EXPECT_EQ(lp::Camera::main(), nullptr);
    lp::Camera* map = plain_camera();
    map->target_width = map->target_height = 64;  // draws into a picture: never the main one
    EXPECT_EQ(lp::Camera::main(), nullptr);
    lp::Camera* a = plain_camera();
    lp::Camera* b = plain_camera();
    // Of two cameras that qualify, the one created first wins; when its entity is switched off,
    // the next takes over.
    EXPECT_EQ(lp::Camera::main(), a);
    a->entity().set_active(false);
    EXPECT_EQ(lp::Camera::main(), b);
    // The picture exists only after a frame has drawn it, and it is looked up by the entity's
    // name. The three entities share that name, but only the first draws into a picture.
    frame();
    EXPECT_NE(rs_->camera_texture("Camera"), nullptr) << "the map camera's picture is there for UI images";
}
