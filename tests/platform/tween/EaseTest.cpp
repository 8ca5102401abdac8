/*
 * Checks the easing curves and the lookup of their names. A first pass walks all curves for what
 * they share: start at 0, end at 1, and a name that finds the same curve again. Sample points then
 * pin down single shapes, and the parser is tried with good and bad names.
 */
#include "platform/core/LoadErrors.h"
#include "platform/tween/Ease.h"

#include <gtest/gtest.h>

using lp::Ease;

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndKeepsItsName) {
    // Relies on the enum values running from 0 to ease_count - 1 without gaps.
    for (int i = 0; i < lp::ease_count; ++i) {
        const auto e = static_cast<Ease>(i);
        SCOPED_TRACE(std::string(lp::ease_name(e)));
        EXPECT_NEAR(lp::apply_ease(e, 0.0f), 0.0f, 1e-3f);
        EXPECT_NEAR(lp::apply_ease(e, 1.0f), 1.0f, 1e-3f);
        EXPECT_EQ(lp::find_ease(lp::ease_name(e)), e);
    }
}

TEST(Ease, CurvesHaveTheirShape) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // Worked by hand: in-out-cubic at 0.25 is 4 * 0.25^3 = 0.0625, in-expo at 0.5 is 2^-5 =
    // 0.03125, and out-bounce first touches 1 at 1/2.75.
    const Case cases[] = {
        {Ease::linear, 0.25f, 0.25f},
        {Ease::in_quad, 0.5f, 0.25f},
        {Ease::out_quad, 0.5f, 0.75f},
        {Ease::in_out_cubic, 0.25f, 0.0625f},
        {Ease::in_out_cubic, 0.5f, 0.5f},
        {Ease::out_sine, 0.5f, 0.70711f},
        {Ease::out_bounce, 1.0f / 2.75f, 1.0f},
        {Ease::in_expo, 0.5f, 0.03125f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(lp::ease_name(c.ease)));
        EXPECT_NEAR(lp::apply_ease(c.ease, c.t), c.expected, 1e-4f);
    }
    // Overshoot, then settle; in-back pulls back first.
    EXPECT_GT(lp::apply_ease(Ease::out_back, 0.7f), 1.0f);
    EXPECT_LT(lp::apply_ease(Ease::in_back, 0.3f), 0.0f);
    // Outside [0, 1] the curve holds its ends.
    EXPECT_EQ(lp::apply_ease(Ease::in_quad, 2.0f), 1.0f);
    EXPECT_EQ(lp::apply_ease(Ease::in_quad, -1.0f), 0.0f);
}

TEST(Ease, NamesParseCaseInsensitivelyAndUnknownNamesAreLoadErrors) {
    lp::LoadErrors errors;
    EXPECT_EQ(lp::parse_ease("OutBack", errors, "f.json", "/ease"), Ease::out_back);
    EXPECT_EQ(lp::parse_ease("inoutquad", errors, "f.json", "/ease"), Ease::in_out_quad);
    EXPECT_TRUE(errors.empty());
    // A bad name does not stop loading: the caller gets the default curve and one error carrying
    // file and path.
    EXPECT_EQ(lp::parse_ease("Wobbly", errors, "f.json", "/a/ease"), lp::default_ease);
    EXPECT_EQ(lp::default_ease, Ease::out_quad);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors.lines()[0].find("f.json: /a/ease: unknown ease 'Wobbly'"), std::string::npos);
}
