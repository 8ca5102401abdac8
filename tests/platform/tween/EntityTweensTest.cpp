/*
 * Drives the entity-level tweens through a real engine, frame by frame, and looks at the
 * transforms and UI components they change. Tests create entities with make(), start tweens, then
 * call run_frames, since the values move only as the engine advances. Besides end values they
 * check which clock a tween follows and what ends it: completion, a destroyed target or
 * kill_all_of.
 */
#include "platform/tween/EntityTweens.h"
#include "platform/core/Engine.h"
#include "platform/core/Fixture.h"
#include "platform/core/Log.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

using lp::Vec2;
using lp::Vec3;
namespace tween = lp::tween;

namespace {

class EntityTweens : public ::testing::Test {
protected:
    void SetUp() override { lp::log::set_console(false); }
    // The position is local, so it equals the world position only for entities without a parent or
    // under one at the origin.
    lp::Entity* make(const char* name, Vec3 at = Vec3(0), lp::Entity* parent = nullptr) {
        lp::Entity* e = engine.scene().create_entity(name, parent);
        e->set_local_position(at);
        return e;
    }
    // Built anew for each test, so no entity, tween or time scale carries over.
    lp::Engine engine;
};

TEST_F(EntityTweens, EachKindEndsAtItsEndValue) {
    lp::Entity* cart = make("Cart", {1, 2, 3});
    lp::Entity* stall = make("Stall", {10, 0, 0});
    lp::Entity* lamp = make("Lamp", {0, 1, 0}, stall);
    lp::Entity* kite = make("Kite");
    lp::Entity* wheel = make("Wheel");
    lp::Entity* doll = make("Doll");
    lp::Entity* panel = make("Panel");
    auto* rect = panel->add<lp::RectTransform>();
    auto* label = panel->add<lp::Label>();
    float volume = 1;

    tween::move_x(*cart, 5, 0.5f); // y and z stay
    // Local to the stall at x = 10, hence the world position (10, 3, 1) expected below.
    tween::move_local(*lamp, {0, 3, 1}, 0.5f);
    tween::rotate(*kite, {0, 360, 0}, 0.5f); // the shortest way is no turn at all
    tween::rotate_local(*wheel, {0, 0, 90}, 0.5f);
    // Runs next to the scale tween on the same entity; the two change different properties and do
    // not disturb each other.
    tween::look_at(*doll, {0, 0, -4}, 0.5f);
    tween::scale(*doll, {2, 2, 2}, 0.5f);
    tween::ui_anchored_position(*rect, {300, -20}, 0.5f);
    tween::ui_size(*rect, {175, 40}, 0.5f);
    // Drives a plain float from its current 1 to 0.25 through the callback; the label serves as
    // the target the tween is tied to.
    tween::value(
        *label, volume, 0.25f, [&](float v) { volume = v; }, 0.5f);
    tween::color(*label, lp::Color::rgba(1, 0, 0, 0.5f), 0.5f);
    // 0.8 s against tweens of 0.5 s, so all have ended. The exact comparisons below hold because
    // the last step lands on the end value itself.
    run_frames(engine, 8, 0.1f);

    EXPECT_EQ(cart->position(), Vec3(5, 2, 3));
    EXPECT_EQ(lamp->local_position(), Vec3(0, 3, 1));
    EXPECT_EQ(lamp->position(), Vec3(10, 3, 1));
    EXPECT_LT(lp::math::quat_angle(kite->rotation(), lp::Quat(1, 0, 0, 0)), 0.01f);
    EXPECT_LT(lp::math::quat_angle(wheel->local_rotation(), lp::math::euler(0, 0, 90)), 0.01f);
    EXPECT_NEAR(doll->forward().z, -1.0f, 1e-4f);
    EXPECT_EQ(doll->local_scale(), Vec3(2));
    EXPECT_EQ(rect->anchored_position, Vec2(300, -20));
    EXPECT_EQ(rect->size, Vec2(175, 40));
    EXPECT_FLOAT_EQ(volume, 0.25f);
    EXPECT_EQ(label->color, lp::Color::rgba(1, 0, 0, 0.5f));
}

TEST_F(EntityTweens, DefaultEaseIsOutQuadOnScaledTime) {
    lp::Entity* cart = make("Cart");
    lp::Entity* sign = make("Sign");
    tween::move(*cart, {4, 0, 0}, 1.0f);
    tween::move(*sign, {4, 0, 0}, 1.0f).unscaled();
    run_frames(engine, 5, 0.1f);
    // Half way, out-quad gives 1 - 0.5^2 = 0.75, so x is 3.
    EXPECT_NEAR(cart->position().x, 4 * 0.75f, 1e-4f); // out-quad at half time

    // Stops the cart where it is while the unscaled sign moves on. At 0.8 s the sign has covered 1
    // - 0.2^2 = 0.96 of the way, x = 3.84.
    engine.set_time_scale(0);
    run_frames(engine, 3, 0.1f);
    EXPECT_NEAR(cart->position().x, 3.0f, 1e-4f);
    EXPECT_NEAR(sign->position().x, 4 * (1 - 0.2f * 0.2f), 1e-4f); // 0.8 s in
}

TEST_F(EntityTweens, TweensDieSilentlyWithTheirTargetAndRunOnWhileInactive) {
    lp::Entity* coin = make("Coin");
    lp::Entity* ghost = make("Ghost");
    bool coin_done = false, ghost_done = false;
    float fade = 0;
    auto move = tween::move(*coin, {0, 5, 0}, 0.5f).on_complete([&] { coin_done = true; });
    auto hide = tween::move_y(*ghost, 5, 0.5f).on_complete([&] { ghost_done = true; });
    auto value = tween::value(
        *ghost, 0, 1, [&](float v) { fade = v; }, 0.5f);
    run_frames(engine, 2, 0.1f);

    // Both tweens are 0.2 s in, so the target goes while they are running.
    ghost->destroy();
    coin->set_active(false);
    // Brings the total to 0.8 s, past the 0.5 s length. The inactive coin must arrive and
    // complete; the ghost's callbacks must stay silent.
    run_frames(engine, 6, 0.1f);
    EXPECT_FALSE(hide.running());
    EXPECT_FALSE(value.running());
    EXPECT_FALSE(ghost_done);
    // A value tween writes through a callback and not to the entity, yet it too must stop with its
    // target instead of finishing at 1.
    EXPECT_LT(fade, 1.0f);
    EXPECT_TRUE(coin_done);
    EXPECT_EQ(coin->position(), Vec3(0, 5, 0));
    EXPECT_FALSE(move.running());
}

TEST_F(EntityTweens, KillAllOfEndsTheEntitysTweensOnly) {
    lp::Entity* panel = make("Panel");
    lp::Entity* other = make("Other");
    auto* rect = panel->add<lp::RectTransform>();
    // This tween is started on a component and the next on the entity itself; killing by entity
    // has to reach both.
    auto slide = tween::ui_anchored_x(*rect, 300, 1.0f);
    auto grow = tween::scale(*panel, {2, 2, 2}, 1.0f);
    auto keep = tween::move(*other, {1, 0, 0}, 1.0f);
    run_frames(engine, 1, 0.1f);
    tween::kill_all_of(*panel);
    EXPECT_FALSE(slide.running());
    EXPECT_FALSE(grow.running());
    EXPECT_TRUE(keep.running());
}

} // namespace
