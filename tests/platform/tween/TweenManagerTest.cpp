/*
 * Tests the tween engine by itself, with plain variables in place of entities. to() takes a
 * getter, a setter, an end value and a length, and returns a handle whose options are chained on.
 * Nothing is written until update(), which takes scaled and real time separately, so each test
 * controls time exactly. The cases cover end values, looping, delays, killing, dead targets and
 * the order in which tweens on one value run.
 */
#include "platform/core/Math.h"
#include "platform/tween/TweenManager.h"

#include <gtest/gtest.h>

using lp::Ease;
using lp::Quat;
using lp::TweenLoop;
using lp::TweenManager;
using lp::Vec3;

namespace {

// One float that tweens drive, with the closures the entity layer would hand in.
struct Value {
    float v = 0;
    // Counts setter calls, which shows a tween that wrote nothing apart from one that wrote the
    // same value again.
    int sets = 0;
    // The closures hold a pointer to this object, so it must stay in place for as long as the
    // tween can run.
    TweenManager::Getter<float> get() {
        return [this] { return v; };
    }
    TweenManager::Setter<float> set() {
        return [this](float x) {
            v = x;
            ++sets;
        };
    }
};

// Passes the same step as scaled and real time, as at normal speed.
void run(TweenManager& m, int frames, float dt = 0.1f) {
    for (int i = 0; i < frames; ++i) m.update(dt, dt);
}

} // namespace

TEST(TweenManager, EachKindEndsAtItsEndValue) {
    TweenManager m;
    float f = 1;
    lp::Vec2 v2{0};
    Vec3 v3{1, 2, 3};
    lp::Color c = lp::Color::rgba(1, 1, 1, 1);
    Quat q(1, 0, 0, 0);
    m.to<float>([&] { return f; }, [&](float x) { f = x; }, 5.0f, 0.5f);
    // This curve and the elastic one leave the start-to-end range on the way, yet must still
    // finish on the exact end value.
    m.to<lp::Vec2>([&] { return v2; }, [&](lp::Vec2 x) { v2 = x; }, {3, -4}, 0.5f).ease(Ease::out_back);
    m.to<Vec3>([&] { return v3; }, [&](Vec3 x) { v3 = x; }, {0, 10, 0}, 0.5f).ease(Ease::in_out_elastic);
    m.to<lp::Color>([&] { return c; }, [&](lp::Color x) { c = x; }, lp::Color::rgba(1, 0, 0, 0.5f), 0.5f);
    m.to<Quat>([&] { return q; }, [&](Quat x) { q = x; }, lp::math::euler(0, 90, 0), 0.5f);
    run(m, 6);
    EXPECT_FLOAT_EQ(f, 5.0f);
    EXPECT_EQ(v2, lp::Vec2(3, -4));
    EXPECT_EQ(v3, Vec3(0, 10, 0));
    EXPECT_EQ(c, lp::Color::rgba(1, 0, 0, 0.5f));
    // Compared by angle, since q and -q are the same rotation and component equality could fail on
    // a correct result.
    EXPECT_LT(lp::math::quat_angle(q, lp::math::euler(0, 90, 0)), 0.01f);
    EXPECT_EQ(m.running_count(), 0u);
}

TEST(TweenManager, RotationTakesTheShortestWay) {
    TweenManager m;
    Quat q(1, 0, 0, 0);
    // +270 degrees of yaw is the same facing as -90: halfway there is -45.
    m.to<Quat>([&] { return q; }, [&](Quat x) { q = x; }, lp::math::euler(0, 270, 0), 1.0f).ease(Ease::linear);
    m.update(0.5f, 0.5f);
    EXPECT_LT(lp::math::quat_angle(q, lp::math::euler(0, -45, 0)), 0.01f);

    // A full turn is no turn: the model stays at its unrotated facing all the way.
    Quat r = lp::math::euler(0, 0, 0);
    m.to<Quat>([&] { return r; }, [&](Quat x) { r = x; }, lp::math::euler(0, 360, 0), 1.0f);
    for (int i = 0; i < 10; ++i) {
        m.update(0.1f, 0.1f);
        // Checked at every step, because a full spin would also end at the unrotated facing.
        EXPECT_LT(lp::math::quat_angle(r, Quat(1, 0, 0, 0)), 0.01f);
    }
}

TEST(TweenManager, LoopTypes) {
    struct Case {
        TweenLoop type;
        int passes;
        float end;
    };
    // Tween 0 -> 1 over 1 s, ended after all passes.
    const Case cases[] = {
        {TweenLoop::yoyo, 2, 0.0f},        // back where it started
        {TweenLoop::yoyo, 3, 1.0f},
        {TweenLoop::restart, 3, 1.0f},
        {TweenLoop::incremental, 3, 3.0f}, // each pass carries on by the same step
    };
    for (const auto& c : cases) {
        // Packs the case into one number: loop type in the tens, passes in the ones.
        SCOPED_TRACE(static_cast<int>(c.type) * 10 + c.passes);
        TweenManager m;
        Value x;
        int completions = 0;
        auto h = m.to<float>(x.get(), x.set(), 1.0f, 1.0f)
                     .ease(Ease::linear)
                     .loops(c.passes, c.type)
                     .on_complete([&] { ++completions; });
        // One frame short of the end: for 3 passes that is 29 frames, 2.9 s. Completion must wait
        // for the last pass and not fire after each one.
        run(m, 10 * c.passes - 1);
        EXPECT_EQ(completions, 0);
        EXPECT_TRUE(h.running());
        // Frames beyond the single one needed absorb rounding in the summed 0.1 s steps and show
        // that completion fires only once.
        run(m, 3);
        EXPECT_NEAR(x.v, c.end, 1e-4f);
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(h.running());
    }
}

TEST(TweenManager, RestartJumpsBackAndYoyoComesBackMidway) {
    TweenManager m;
    Value restart, yoyo;
    m.to<float>(restart.get(), restart.set(), 1.0f, 1.0f).ease(Ease::linear).loops(2, TweenLoop::restart);
    m.to<float>(yoyo.get(), yoyo.set(), 1.0f, 1.0f).ease(Ease::linear).loops(2, TweenLoop::yoyo);
    // One update crosses the end of the first pass. The 0.25 s left over must carry into the
    // second, giving 0.25 from the start or 1 - 0.25 = 0.75 on the way back.
    m.update(1.25f, 1.25f);
    EXPECT_NEAR(restart.v, 0.25f, 1e-4f);
    EXPECT_NEAR(yoyo.v, 0.75f, 1e-4f);
}

TEST(TweenManager, EndlessNeverCompletes) {
    TweenManager m;
    Value x;
    bool completed = false;
    auto h = m.to<float>(x.get(), x.set(), 1.0f, 0.3f).loops(-1, TweenLoop::yoyo).on_complete([&] { completed = true; });
    // 100 s of a 0.3 s tween, over 300 passes, enough for drift or a miscounted loop to leave the
    // 0..1 range.
    run(m, 1000);
    EXPECT_FALSE(completed);
    EXPECT_TRUE(h.running());
    EXPECT_GE(x.v, 0.0f);
    EXPECT_LE(x.v, 1.0f);
}

TEST(TweenManager, KillStopsWhereItIsWithoutCompletion) {
    TweenManager m;
    Value x;
    bool completed = false;
    auto h = m.to<float>(x.get(), x.set(), 10.0f, 1.0f).ease(Ease::linear).on_complete([&] { completed = true; });
    run(m, 3);
    h.kill();
    EXPECT_FALSE(h.running());
    const float at = x.v;
    run(m, 20);
    EXPECT_FLOAT_EQ(x.v, at);
    EXPECT_FALSE(completed);
    h.kill();  // killing twice, or an empty handle, is harmless
    lp::TweenHandle().kill();
    EXPECT_FALSE(lp::TweenHandle().running());
}

TEST(TweenManager, TargetsDieSilentlyAndCanBeKilledByKey) {
    TweenManager m;
    Value a, b, c;
    bool alive = true;
    int completions = 0;
    auto done = [&] { ++completions; };
    // This target has a key and a liveness check that is asked later; the next two have only a key
    // and end by kill_target or by finishing.
    auto ha = m.to<float>(a.get(), a.set(), 1.0f, 1.0f).target(7, [&] { return alive; }).on_complete(done);
    auto hb = m.to<float>(b.get(), b.set(), 1.0f, 1.0f).target(8).on_complete(done);
    auto hc = m.to<float>(c.get(), c.set(), 1.0f, 1.0f).target(9).on_complete(done);
    run(m, 2);
    alive = false;
    // Taken after the target has died, so even one more setter call would show.
    const int a_sets = a.sets;
    m.kill_target(8);
    run(m, 20);
    EXPECT_EQ(a.sets, a_sets);  // a dead target is never touched again
    EXPECT_FALSE(ha.running());
    EXPECT_FALSE(hb.running());
    EXPECT_FLOAT_EQ(c.v, 1.0f);
    EXPECT_FALSE(hc.running());
    EXPECT_EQ(completions, 1);  // only the one that ran to its end
}

TEST(TweenManager, StartValueIsReadWhenTheDelayIsOver) {
    TweenManager m;
    Value x;
    // The getter must not be read yet: a start captured here would be 0 instead of the 6 set
    // during the delay.
    m.to<float>(x.get(), x.set(), 10.0f, 1.0f).ease(Ease::linear).delay(0.5f);
    m.update(0.3f, 0.3f);
    EXPECT_EQ(x.sets, 0);
    x.v = 6.0f;  // something else moved it during the delay
    m.update(0.4f, 0.4f);  // 0.2 s past the delay
    // The time past the delay counts at once: 0.7 - 0.5 = 0.2 s of the way from 6 to 10 gives 6.8.
    EXPECT_NEAR(x.v, 6.0f + 4.0f * 0.2f, 1e-4f);
}

TEST(TweenManager, TimeScaleZeroFreezesScaledTweensOnly) {
    TweenManager m;
    Value scaled, ui;
    m.to<float>(scaled.get(), scaled.set(), 1.0f, 1.0f).ease(Ease::linear);
    m.to<float>(ui.get(), ui.set(), 1.0f, 1.0f).ease(Ease::linear).unscaled();
    m.to<float>(scaled.get(), scaled.set(), 5.0f, 0.0f).delay(0.0f);  // zero length waits too
    // Game time stands still while real time moves on 0.5 s in all, which takes the unscaled tween
    // half way.
    for (int i = 0; i < 5; ++i) m.update(0.0f, 0.1f);
    EXPECT_EQ(scaled.sets, 0);
    EXPECT_NEAR(ui.v, 0.5f, 1e-4f);
}

TEST(TweenManager, ZeroDurationEndsAtTheNextUpdate) {
    TweenManager m;
    Value x;
    int completions = 0;
    auto h = m.to<float>(x.get(), x.set(), 3.0f, 0.0f).on_complete([&] { ++completions; });
    // Even a zero-length tween waits for update(), which leaves room to chain on_complete after
    // to() returns.
    EXPECT_TRUE(h.running());
    EXPECT_EQ(x.sets, 0);
    m.update(1.0f / 60, 1.0f / 60);
    EXPECT_FLOAT_EQ(x.v, 3.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(h.running());
}

TEST(TweenManager, NewestTweenWinsAndChainsStartNextUpdate) {
    TweenManager m;
    Value x;
    m.to<float>(x.get(), x.set(), 100.0f, 1.0f).ease(Ease::linear);
    m.to<float>(x.get(), x.set(), -100.0f, 1.0f).ease(Ease::linear);
    m.update(0.5f, 0.5f);
    // The first moved it to 50; the second starts from there and has the last word.
    EXPECT_NEAR(x.v, -25.0f, 1e-3f);
    m.update(0.5f, 0.5f);
    // Both end in this update; the first writes 100 and the second then writes -100 over it.
    EXPECT_FLOAT_EQ(x.v, -100.0f);

    // A completion call that starts the next leg (and thus may grow the list).
    TweenManager chain;
    Value y;
    std::vector<lp::TweenHandle> legs;
    // Refers to itself by reference, so it has to outlive the chain's last update.
    std::function<void()> next = [&] {
        // The setter has run before completion is reported, so y.v is the finished value and each
        // leg ends one higher. The limit of 50 legs ends the chain.
        if (legs.size() < 50) legs.push_back(chain.to<float>(y.get(), y.set(), y.v + 1.0f, 0.0f).on_complete(next));
    };
    next();
    // A leg started during an update waits for the next one, so 50 legs need 50 updates; the other
    // 10 show that the chain has stopped.
    for (int i = 0; i < 60; ++i) chain.update(0.1f, 0.1f);
    EXPECT_FLOAT_EQ(y.v, 50.0f);
    EXPECT_EQ(chain.running_count(), 0u);
}
