// Draws real frames with the offscreen video driver (no X server) and reads them back.
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/render/CameraMath.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/Primitives.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screenshot.h"
#include "platform/window/Window.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

constexpr int W = 320, H = 240;

// Opens one window and one renderer for the whole suite; they are static because a new fixture
// object is made for each test. A test calls begin_frame, submits its content, calls end_frame,
// grabs the picture and then swaps. Grabbing has to come before the swap, after which the back
// buffer's content can no longer be relied on.
class RenderSmoke : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The last argument of 0 keeps a driver already chosen in the environment. It has to be
        // set before the window is created.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        lp::WindowOptions o;
        o.width = W;
        o.height = H;
        o.target_fps = 0;
        o.vsync = false;
        // The suite takes ownership here and deletes both objects at the end, the renderer first
        // because it was made after the window. If no window opens, both pointers stay null and
        // deleting them does nothing.
        window_ = lp::Window::create(o).release();
        if (window_) {
            renderer_ = new lp::Renderer();
            renderer_->set_screen_size(window_->drawable_width(), window_->drawable_height());
        }
    }
    static void TearDownTestSuite() {
        delete renderer_;
        delete window_;
    }
    void SetUp() override {
        // A failed ASSERT in SetUp skips the test body, and this one also keeps the next line from
        // using a null renderer.
        ASSERT_NE(window_, nullptr) << "the offscreen video driver did not open";
        ASSERT_TRUE(renderer_->ok());
    }

    // Camera at (0, 1, -5) looking along +Z at the origin, sky off, black clear.
    static lp::FrameSetup setup() {
        lp::FrameSetup s;
        // The eye is at (0, 0, -5), so the world origin falls on the middle pixel, (160, 120). At
        // that distance half the picture's height is 5 * tan(30 degrees), about 2.89 units.
        s.view = lp::camera::view({0, 0, -5}, glm::quat(1, 0, 0, 0));
        s.projection = lp::camera::perspective(60, float(W) / float(H), 0.1f, 100.f);
        s.sky.enabled = false;
        s.clear_color = {0, 0, 0, 1};
        return s;
    }
    // Row 0 of the image is the top one. World points projected with world_to_screen count y from
    // the bottom, so the tests turn them over with H - 1 - y.
    static lp::Image grab() { return lp::screenshot::read_back_buffer(W, H); }

    static lp::Window* window_;
    static lp::Renderer* renderer_;
};

lp::Window* RenderSmoke::window_ = nullptr;
lp::Renderer* RenderSmoke::renderer_ = nullptr;

::testing::AssertionResult near_color(glm::u8vec4 got, glm::ivec3 want, int tolerance = 3) {
    // Compares red, green and blue; alpha is ignored.
    for (int i = 0; i < 3; ++i)
        if (std::abs(int(got[i]) - want[i]) > tolerance)
            return ::testing::AssertionFailure() << "pixel is (" << int(got.r) << ", " << int(got.g) << ", "
                                                 << int(got.b) << "), expected (" << want.r << ", " << want.g << ", "
                                                 << want.b << ")";
    return ::testing::AssertionSuccess();
}

// The rectangle is x, y, width, height, with the width in z and the height in w. Nothing here
// clips it to the image.
int count_not(const lp::Image& img, glm::ivec3 background, glm::ivec4 rect) {
    int n = 0;
    for (int y = rect.y; y < rect.y + rect.w; ++y)
        for (int x = rect.x; x < rect.x + rect.z; ++x)
            if (!near_color(img.at(x, y), background, 8)) ++n;
    return n;
}

} // namespace

TEST_F(RenderSmoke, MeshesTextAndUiRectLandWhereExpected) {
    lp::Mesh cube(lp::primitives::cube());
    lp::Mesh sphere(lp::primitives::sphere());
    lp::Material red;
    red.shader = "Unlit";
    red.color = {1, 0, 0, 1};
    lp::Material lit;
    lit.color = {0.8f, 0.8f, 0.8f, 1};

    lp::FrameSetup s = setup();
    // Gives the spheres something to be lit by; the cube's Unlit material should stay pure red
    // regardless.
    s.lights.push_back({{0, 2, -2}, {1, 0.8f, 0.5f}, 8, 2});
    renderer_->begin_frame(s);
    renderer_->submit(cube, red, glm::mat4(1));  // centre of the screen
    renderer_->submit(sphere, lit, glm::translate(glm::mat4(1), {2.5f, 0, 0}));
    renderer_->submit(sphere, lit, glm::translate(glm::mat4(1), {-2.5f, 0, 0}));
    renderer_->ui().rect({10, 10, 40, 30}, {0, 1, 0, 1});
    renderer_->ui().text(renderer_->font("DejaVuSans-Bold", 24), "Rp. 1500", {60, 200, 200, 30}, {1, 1, 1, 1});
    int calls = renderer_->end_frame();
    lp::Image img = grab();
    window_->swap();

    // cube + one instanced call for both spheres + one for the UI (a plain rect joins
    // the text's call).
    EXPECT_EQ(calls, 3);
    // Three meshes were submitted, but the two spheres share mesh and material and go out as one
    // batch. The UI counts as a draw call but not as a batch.
    EXPECT_EQ(renderer_->stats().meshes, 3);
    EXPECT_EQ(renderer_->stats().batches, 2);
    EXPECT_TRUE(near_color(img.at(W / 2, H / 2), {255, 0, 0}));
    EXPECT_TRUE(near_color(img.at(30, 25), {0, 255, 0}));  // the UI rect, y from the top
    EXPECT_TRUE(near_color(img.at(5, 5), {0, 0, 0}));
    // Counts changed pixels instead of comparing exact ones, because where the strokes fall
    // depends on the font.
    EXPECT_GT(count_not(img, {0, 0, 0}, {60, 200, 120, 30}), 50) << "the text left no pixels";
    // Our world has +X on the right: the sphere at x = +2.5 is on the screen's right.
    glm::vec3 right = lp::camera::world_to_screen(s.view, s.projection, {W, H}, {2.5f, 0, 0});
    // The sphere's centre is about 104 pixels right of the middle, near x = 264, because 2.5 units
    // is about 65% of half the width.
    int ry = H - 1 - int(right.y);
    EXPECT_GT(right.x, W / 2);
    EXPECT_FALSE(near_color(img.at(int(right.x), ry), {0, 0, 0}, 8)) << "the lit sphere is missing";
}

TEST_F(RenderSmoke, OnlyOutwardFacesDrawUnlessDoubleSided) {
    // From inside a cube every face looks away from the camera: culled, unless the
    // material draws both faces.
    lp::Mesh cube(lp::primitives::cube());
    lp::Material one_sided;
    one_sided.shader = "Unlit";
    lp::Material two_sided = one_sided;
    two_sided.double_sided = true;
    // Leaves double_sided at its default, so it is the shader's name alone that makes both faces
    // draw.
    lp::Material skin;
    skin.shader = "KolvekDev/DoubleSideKolvekDev";
    lp::FrameSetup s = setup();
    s.view = lp::camera::view({0, 0, 0}, glm::quat(1, 0, 0, 0));
    // The camera sits at the cube's centre with walls 2 units away on all sides, so the middle
    // pixel stays black if the inner faces are culled.
    glm::mat4 around = glm::scale(glm::mat4(1), glm::vec3(4));
    struct Case {
        const lp::Material* material;
        bool visible;
    } cases[] = {{&one_sided, false}, {&two_sided, true}, {&skin, true}};
    for (const auto& c : cases) {
        renderer_->begin_frame(s);
        renderer_->submit(cube, *c.material, around);
        renderer_->end_frame();
        lp::Image img = grab();
        window_->swap();
        EXPECT_EQ(!near_color(img.at(W / 2, H / 2), {0, 0, 0}, 2), c.visible) << c.material->shader;
    }
}

TEST_F(RenderSmoke, ManyCopiesOfOneMaterialAreOneDrawCall) {
    lp::Mesh cube(lp::primitives::cube());
    lp::Material m;
    renderer_->begin_frame(setup());
    // Forms a grid 20 wide and 25 high, with y from -12 to 12. At a distance of 25 the view
    // reaches about 14.4 up and down, so all copies are in view and the single call is not the
    // result of some being left out.
    for (int i = 0; i < 500; ++i) renderer_->submit(cube, m, glm::translate(glm::mat4(1), {i % 20 - 10.f, i / 20 - 12.f, 20}));
    EXPECT_EQ(renderer_->end_frame(), 1);
    window_->swap();
}

TEST_F(RenderSmoke, MissingPicturesAndShadersShowMagenta) {
    lp::log::clear();
    lp::Mesh quad(lp::primitives::quad());
    lp::Material missing_tex;
    missing_tex.shader = "Unlit";
    // A file that cannot be loaded still gives a usable texture, marked as a placeholder, and the
    // log names the file.
    missing_tex.main_texture = renderer_->texture("art/no-such-picture.png");
    lp::Material missing_shader;
    missing_shader.shader = "No/Such/Shader";
    renderer_->begin_frame(setup());
    // The quads are 1 wide and stand at x = -1 and 1, so they don't overlap and each centre shows
    // just its own fallback colour.
    renderer_->submit(quad, missing_tex, glm::translate(glm::mat4(1), {-1, 0, 0}));
    renderer_->submit(quad, missing_shader, glm::translate(glm::mat4(1), {1, 0, 0}));
    renderer_->end_frame();
    lp::Image img = grab();
    window_->swap();
    EXPECT_TRUE(missing_tex.main_texture->is_placeholder());
    EXPECT_TRUE(lp::log::contains("no-such-picture.png"));
    EXPECT_TRUE(lp::log::contains("No/Such/Shader"));
    auto s = setup();
    for (float x : {-1.f, 1.f}) {
        glm::vec3 p = lp::camera::world_to_screen(s.view, s.projection, {W, H}, {x, 0, 0});
        EXPECT_TRUE(near_color(img.at(int(p.x), H - 1 - int(p.y)), {255, 0, 255})) << "x = " << x;
    }
}

TEST_F(RenderSmoke, FogSkyAndOverlay) {
    lp::Mesh cube(lp::primitives::cube());
    lp::Material white;
    white.shader = "Unlit";
    lp::FrameSetup s = setup();
    // Fog is complete at distance 10 and the cube's front face is 41 away, so none of its white
    // may remain.
    s.fog = {true, {0, 0, 1, 1}, 1, 10};
    s.sky.enabled = true;
    // With all three colours equal, the sky has no gradient and any sky pixel will do. Half green
    // comes out as 128. It must not be tinted by the fog.
    s.sky.top = s.sky.horizon = s.sky.bottom = {0, 0.5f, 0, 1};
    renderer_->begin_frame(s);
    // Far past the fog's end: the cube shows only fog colour.
    renderer_->submit(cube, white, glm::translate(glm::mat4(1), {0, 0, 40}) * glm::scale(glm::mat4(1), glm::vec3(8)));
    renderer_->end_frame();
    lp::Image img = grab();
    window_->swap();
    EXPECT_TRUE(near_color(img.at(W / 2, H / 2), {0, 0, 255}));
    EXPECT_TRUE(near_color(img.at(3, 3), {0, 128, 0}));  // the sky

    renderer_->begin_frame(s);
    // White at half strength over the sky's (0, 128, 0) gives about (128, 191, 128). The UI rect
    // is drawn over the fade and keeps its full red.
    renderer_->overlay({1, 1, 1, 0.5f});
    renderer_->ui().rect({0, 0, 20, 20}, {1, 0, 0, 1});  // the UI stays above a fade under it
    renderer_->end_frame();
    img = grab();
    window_->swap();
    EXPECT_TRUE(near_color(img.at(30, 30), {128, 191, 128}, 4));
    EXPECT_TRUE(near_color(img.at(10, 10), {255, 0, 0}));
}

// The same picture is checked twice, first read from the target and then drawn through the UI. A
// vertical flip that is missing or done twice would put the blue half at the bottom.
TEST_F(RenderSmoke, RenderTargetShowsAsUiImageTheRightWayUp) {
    lp::RenderTarget target(64, 64);
    ASSERT_TRUE(target.ok());
    lp::Mesh quad(lp::primitives::quad());
    lp::Material blue;
    blue.shader = "Unlit";
    blue.color = {0, 0, 1, 1};
    lp::FrameSetup s = setup();
    s.projection = lp::camera::perspective(60, 1, 0.1f, 100);
    // Blue in the top half of the target's picture only.
    renderer_->begin_frame(s, &target);
    // Scaled to 3 high and centred at y = 1.5, the quad covers y from 0 to 3. That is the view's
    // upper half, which ends at about 2.89.
    renderer_->submit(quad, blue, glm::translate(glm::mat4(1), {0, 1.5f, 0}) * glm::scale(glm::mat4(1), {10, 3, 1}));
    renderer_->end_frame();
    lp::Image rt = target.read();
    EXPECT_TRUE(near_color(rt.at(32, 5), {0, 0, 255}));
    EXPECT_TRUE(near_color(rt.at(32, 60), {0, 0, 0}));

    // Starting a frame without a target sends drawing back to the window. The frame before needed
    // no swap because it drew into the target.
    renderer_->begin_frame(setup());
    // White as the colour leaves the texture's own colours unchanged. The image covers rows 100 to
    // 163, so 105 lies in its top half and 160 in its bottom half.
    renderer_->ui().rect({100, 100, 64, 64}, {1, 1, 1, 1}, target.texture().get());
    renderer_->end_frame();
    lp::Image img = grab();
    window_->swap();
    EXPECT_TRUE(near_color(img.at(132, 105), {0, 0, 255}));
    EXPECT_TRUE(near_color(img.at(132, 160), {0, 0, 0}));
}

TEST_F(RenderSmoke, ScreenshotWritesAPngThatReadsBack) {
    renderer_->begin_frame(setup());
    renderer_->ui().rect({0, 0, 16, 8}, {1, 1, 0, 1});
    renderer_->end_frame();
    auto path = (std::filesystem::temp_directory_path() / "lampion-render-test" / "shot.png").string();
    // An old file from an earlier run would otherwise let the later checks pass. The folder is not
    // made here, so on a first run saving has to create it.
    std::filesystem::remove(path);
    ASSERT_TRUE(lp::screenshot::save_back_buffer(path, W, H));
    window_->swap();
    auto bytes = lp::files::read_bytes(path);
    ASSERT_TRUE(bytes);
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    ASSERT_TRUE(lp::Texture::decode_png(*bytes, w, h, rgba));
    EXPECT_EQ(w, W);
    EXPECT_EQ(h, H);
    // The first pixel lies in the yellow rect at the top left, so this also shows that rows are
    // stored from the top: the bottom left corner is black.
    EXPECT_EQ(rgba[0], 255);
    EXPECT_EQ(rgba[2], 0);
}

TEST_F(RenderSmoke, WorldSpritesLinesArcAndParticlesDraw) {
    lp::FrameSetup s = setup();
    lp::ParticleSettings ps;
    // A single burst without looping, followed by 0.1 seconds of update, should leave particles
    // alive when they are submitted.
    ps.looping = false;
    ps.burst = 30;
    lp::ParticleEmitter sparks(ps);
    sparks.play();
    sparks.update(0.1f, {0, 0, 0});
    renderer_->begin_frame(s);
    renderer_->line({-3, -1, 0}, {3, -1, 0}, {1, 1, 1, 1}, 0.2f);
    renderer_->billboard(nullptr, {-2, 1, 0}, {0.5f, 0.5f}, {0, 1, 1, 1});
    renderer_->world_text(renderer_->font("DejaVuSans", 32), "Budi 100", {2, 1.5f, 0}, 0.4f, {1, 1, 1, 1});
    renderer_->ground_arc({0, -2, 2}, {0, 0, 1}, 2, 90, 0.5f, {1, 0.5f, 0, 1});
    sparks.submit(*renderer_);
    renderer_->end_frame();
    lp::Image img = grab();
    window_->swap();
    // Returns the pixel where a world point appears, turning y over for the image.
    auto on_screen = [&](glm::vec3 w) {
        glm::vec3 p = lp::camera::world_to_screen(s.view, s.projection, {W, H}, w);
        return img.at(int(p.x), H - 1 - int(p.y));
    };
    EXPECT_TRUE(near_color(on_screen({0, -1, 0}), {255, 255, 255}));
    EXPECT_TRUE(near_color(on_screen({-2, 1, 0}), {0, 255, 255}));
    glm::vec3 t = lp::camera::world_to_screen(s.view, s.projection, {W, H}, {2, 1.5f, 0});
    // Looks at a 60 by 16 box around the label's projected position and needs just some changed
    // pixels, as glyph shapes vary.
    EXPECT_GT(count_not(img, {0, 0, 0}, {int(t.x) - 30, H - int(t.y) - 8, 60, 16}), 20);
    // This box reaches 20 pixels from the middle. The line runs about 42 pixels below it, and the
    // billboard, label and arc are also outside, so what is counted here comes from the particles.
    EXPECT_GT(count_not(img, {0, 0, 0}, {W / 2 - 20, H / 2 - 20, 40, 40}), 10) << "no particles";
}

TEST_F(RenderSmoke, PixelsAssetsAndTextureOffset) {
    auto coin = renderer_->texture("art/coin.png");
    EXPECT_FALSE(coin->is_placeholder());
    EXPECT_EQ(coin->width(), 32);
    // Compares the pointers: asking for the same path again has to return the same texture object.
    EXPECT_EQ(renderer_->texture("art/coin.png"), coin);  // loaded once

    // Left texel red, right texel green; an offset of half the width swaps them.
    auto split = lp::Texture::from_pixels(2, 1, {255, 0, 0, 255, 0, 255, 0, 255}, {false, true});
    lp::Mesh quad(lp::primitives::quad());
    lp::Material plain;
    plain.shader = "Unlit";
    plain.main_texture = split;
    lp::Material scrolled = plain;
    scrolled.texture_offset = {0.5f, 0};
    auto s = setup();
    // The quad covers x from -2 to 2, so x = -1 is a quarter of the way across, the middle of the
    // left texel. The offset of 0.5 moves that to three quarters, the middle of the right one.
    // Sampling at texel centres keeps blending between the two colours out of the result.
    glm::mat4 big = glm::scale(glm::mat4(1), glm::vec3(4, 2, 1));
    for (const auto* m : {&plain, &scrolled}) {
        renderer_->begin_frame(s);
        renderer_->submit(quad, *m, big);
        renderer_->end_frame();
        lp::Image img = grab();
        window_->swap();
        glm::vec3 left = lp::camera::world_to_screen(s.view, s.projection, {W, H}, {-1, 0, 0});
        bool swapped = m == &scrolled;
        EXPECT_TRUE(near_color(img.at(int(left.x), H / 2), swapped ? glm::ivec3(0, 255, 0) : glm::ivec3(255, 0, 0)));
    }
}
