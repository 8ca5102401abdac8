/*
 * Checks the geometry built by the UI batch and the life cycle of the particle emitter, all on the
 * CPU. The batch tests call begin() with a screen size, issue draws, then read the vertices and
 * commands back from list(). Vertices form plain triangles, six to a quad, so corners can be
 * picked by index and areas summed. The emitter test steps time by hand through update() and
 * counts the live particles after each stage.
 */
#include "platform/render/ParticleEmitter.h"
#include "platform/render/UiBatch.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Total area covered by the batch's triangles, in pixels.
float covered_area(const lp::SpriteList& list) {
    float area = 0;
    const auto& v = list.vertices();
    for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
        glm::vec2 a(v[i].position), b(v[i + 1].position), c(v[i + 2].position);
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

} // namespace

TEST(UiBatch, HorizontalFillCutsWidthAndUv) {
    lp::Texture bar(0, 64, 8, false);  // no GL object needed to build the batch
    lp::UiBatch ui;
    ui.begin({640, 360});
    // A quarter of 200 px is 50, so the quad runs from x = 10 to 60 and u stops at 0.25.
    ui.fill_horizontal({10, 20, 200, 10}, 0.25f, glm::vec4(1), &bar);
    // Filled from the right, the quad starts at 210 - 50 = 160 and u at 0.75: the picture is cut,
    // not squeezed.
    ui.fill_horizontal({10, 40, 200, 10}, 0.25f, glm::vec4(1), &bar, {0, 0, 1, 1}, true);
    ui.fill_horizontal({10, 60, 200, 10}, -1, glm::vec4(1), &bar);  // nothing
    const auto& v = ui.list().vertices();
    // Two quads of six vertices; the negative amount adds none.
    ASSERT_EQ(v.size(), 12u);
    EXPECT_FLOAT_EQ(v[0].position.x, 10);
    EXPECT_FLOAT_EQ(v[1].position.x, 60);
    EXPECT_FLOAT_EQ(v[1].uv.x, 0.25f);
    EXPECT_FLOAT_EQ(v[6].position.x, 160);  // from the right: the last quarter
    EXPECT_FLOAT_EQ(v[6].uv.x, 0.75f);
}

TEST(UiBatch, RadialFillCoversItsShareOfTheRect) {
    for (float amount : {0.f, 0.1f, 0.3f, 0.5f, 0.8f, 1.f}) {
        lp::UiBatch ui;
        ui.begin({640, 360});
        ui.fill_radial({100, 100, 80, 40}, amount, glm::vec4(1));
        // Area fractions follow the angle on a square; check it on the normalised rect.
        float share = covered_area(ui.list()) / (80 * 40);
        float expect = 0;
        // Exact share of a unit square swept from 12 o'clock: integrate the edge distance.
        const int steps = 4000;
        for (int i = 0; i < steps; ++i) {
            float t = (float(i) + 0.5f) / steps * amount;
            float ang = t * 6.2831853f;
            // Distance from the centre to the edge of a unit square along this angle: 0.5 straight
            // up, about 0.707 towards a corner.
            float d = 0.5f / std::max(std::abs(std::sin(ang)), std::abs(std::cos(ang)));
            // Area of a thin wedge, half the radius squared times its angle. The full sweep is 2
            // pi * amount, split evenly over the steps.
            expect += 0.5f * d * d * 6.2831853f * amount / steps;
        }
        EXPECT_NEAR(share, expect, 2e-3f) << "amount " << amount;
        // The right area alone would not reveal a fan that spills over one side and falls short on
        // another, so every vertex must stay in the rect.
        for (const auto& p : ui.list().vertices()) {
            EXPECT_GE(p.position.x, 100 - 1e-3f);
            EXPECT_LE(p.position.x, 180 + 1e-3f);
            EXPECT_GE(p.position.y, 100 - 1e-3f);
            EXPECT_LE(p.position.y, 140 + 1e-3f);
        }
    }
}

TEST(UiBatch, ScissorsNestAndSplitCommands) {
    lp::UiBatch ui;
    ui.begin({640, 360});
    ui.rect({0, 0, 10, 10}, glm::vec4(1));
    ui.push_scissor({50, 50, 100, 100});
    ui.rect({0, 0, 10, 10}, glm::vec4(1));
    ui.push_scissor({120, 20, 100, 100});
    ui.rect({0, 0, 10, 10}, glm::vec4(1));
    ui.pop_scissor();
    ui.pop_scissor();
    ui.rect({0, 0, 10, 10}, glm::vec4(1));
    ui.rect({0, 0, 10, 10}, glm::vec4(1));  // same state: merges with the last command
    const auto& c = ui.list().commands();
    ASSERT_EQ(c.size(), 4u);
    EXPECT_FALSE(c[0].scissor);
    EXPECT_EQ(*c[1].scissor, glm::ivec4(50, 50, 100, 100));
    // In x, 120..220 meets 50..150 and leaves 120..150, 30 wide. In y, 20..120 meets 50..150 and
    // leaves 50..120, 70 high.
    EXPECT_EQ(*c[2].scissor, glm::ivec4(120, 50, 30, 70));  // cut to the outer clip
    EXPECT_FALSE(c[3].scissor);
    // Two rects of six vertices each in one command, while each scissor change before them had
    // started a new one.
    EXPECT_EQ(c[3].count, 12u);
}

TEST(UiBatch, NineSliceKeepsCornersAndRenderTargetsFlip) {
    lp::Texture panel(0, 32, 32, false);
    lp::UiBatch ui;
    ui.begin({640, 360});
    ui.nine_slice({0, 0, 200, 100}, panel, {8, 8, 8, 8}, glm::vec4(1));
    const auto& v = ui.list().vertices();
    ASSERT_EQ(v.size(), 9u * 6u);
    EXPECT_FLOAT_EQ(v[1].position.x, 8);     // the top-left corner keeps 8 px
    EXPECT_FLOAT_EQ(v[1].uv.x, 0.25f);       // 8 of 32 texture pixels
    // The last quad is the bottom-right corner, whose left edge sits 8 px in from 200.
    EXPECT_FLOAT_EQ(v.back().position.x, 192);
    lp::Texture target(0, 64, 64, true);
    // Starting again drops the nine-slice quads, so vertex 0 below belongs to the new rect.
    ui.begin({640, 360});
    ui.rect({0, 0, 10, 10}, glm::vec4(1), &target);
    EXPECT_FLOAT_EQ(ui.list().vertices()[0].uv.y, 1);  // top of the picture is v = 1 in GL's rows
}

TEST(ParticleEmitter, BurstLoopStopAndCap) {
    lp::ParticleSettings s;
    s.looping = false;
    s.burst = 12;
    s.lifetime = 0.5f;
    lp::ParticleEmitter burst(s);
    burst.play();
    EXPECT_EQ(burst.alive(), 12u);
    burst.update(0.3f, {0, 0, 0});
    EXPECT_EQ(burst.alive(), 12u);
    for (const auto& p : burst.particles()) EXPECT_GT(glm::length(p.position), 0);
    // 0.6 s in total, past the 0.5 s lifetime; without looping nothing replaces the dead
    // particles.
    burst.update(0.3f, {0, 0, 0});
    EXPECT_EQ(burst.alive(), 0u);

    lp::ParticleSettings l;
    l.rate = 10;
    l.lifetime = 100;
    l.max_particles = 25;
    lp::ParticleEmitter loop(l);
    loop.play();
    // 10 particles a second for 1 s gives 10. The 100 s lifetime keeps deaths out of the count.
    for (int i = 0; i < 10; ++i) loop.update(0.1f, {0, 1, 0});
    EXPECT_EQ(loop.alive(), 10u);
    // Three more seconds would bring the total to 40, so the limit of 25 must step in.
    for (int i = 0; i < 30; ++i) loop.update(0.1f, {0, 1, 0});
    EXPECT_EQ(loop.alive(), 25u);  // capped
    // stop() ends emission and clear() removes what is still alive. The one-second update then
    // shows that nothing new comes, where a running emitter would have added 10.
    loop.stop();
    loop.clear();
    loop.update(1, {0, 1, 0});
    EXPECT_EQ(loop.alive(), 0u);
}
