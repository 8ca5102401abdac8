/*
 * Checks how a curve turns a time into a value and how it is read from and written to JSON. A key
 * holds time, value, incoming slope and outgoing slope; a segment uses the outgoing slope of its
 * first key and the incoming slope of its second, and outside the keys the nearest value holds.
 * The constructor sorts its keys, while from_json refuses a list out of time order and reports an
 * error instead.
 */
#include "platform/util/Curve.h"

#include "platform/core/LoadErrors.h"
#include "platform/core/Reflect.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using Key = lp::Curve::Key;
using nlohmann::json;

TEST(Curve, EmptyAndSingleKey) {
    EXPECT_EQ(lp::Curve().evaluate(0.5f), 0.0f);
    // With one key there is no segment for the slopes of 3 to act on, so even t = 100 gives 7.
    const lp::Curve one({Key{2.0f, 7.0f, 3.0f, 3.0f}});
    for (float t : {-10.0f, 2.0f, 2.5f, 100.0f})
        EXPECT_EQ(one.evaluate(t), 7.0f) << t;
}

TEST(Curve, ClampsOutsideTheKeys) {
    const auto c = lp::Curve::linear(1.0f, 10.0f, 3.0f, 20.0f);
    EXPECT_EQ(c.evaluate(-5.0f), 10.0f);
    EXPECT_EQ(c.evaluate(1.0f), 10.0f);
    EXPECT_EQ(c.evaluate(3.0f), 20.0f);
    EXPECT_EQ(c.evaluate(9.0f), 20.0f);
    EXPECT_FLOAT_EQ(c.evaluate(2.0f), 15.0f);
    EXPECT_FLOAT_EQ(c.evaluate(1.5f), 12.5f);
}

TEST(Curve, HermiteSegmentsFollowTheSlopes) {
    // Flat ends give the smooth S between keys; slopes of the straight line give the line.
    const lp::Curve flat({Key{0, 0, 0, 0}, Key{1, 1, 0, 0}});
    EXPECT_FLOAT_EQ(flat.evaluate(0.5f), 0.5f);
    // With flat ends from 0 to 1 the segment is 3t^2 - 2t^3: at 0.25 that is 0.1875 - 0.03125 =
    // 0.15625.
    EXPECT_FLOAT_EQ(flat.evaluate(0.25f), 0.15625f);
    // Slopes are per unit of time, so they are multiplied by the segment's length of 2. Halfway,
    // each end adds 0.125 * 2 * 2 = 0.5, which makes 1.
    const lp::Curve steep({Key{0, 0, 0, 2}, Key{2, 0, -2, 0}}); // rises then falls back
    EXPECT_FLOAT_EQ(steep.evaluate(1.0f), 1.0f);
    // Keys given out of order are sorted; each key's own value is met exactly.
    const lp::Curve three({Key{2, 5, 0, 0}, Key{0, 1, 0, 0}, Key{1, 3, 0, 0}});
    EXPECT_EQ(three.evaluate(1.0f), 3.0f);
    EXPECT_EQ(three.evaluate(0.0f), 1.0f);
    EXPECT_EQ(three.evaluate(2.0f), 5.0f);
}

TEST(Curve, ReadsKeysFromJson) {
    lp::LoadErrors errors;
    const auto c =
        lp::Curve::from_json(json::parse("[[0, 1], [1, 3, 0.5, -0.5]]"), errors, "car.json", "/friction");
    ASSERT_TRUE(c);
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(c->keys().size(), 2u);
    EXPECT_EQ(c->keys()[1].in_tangent, 0.5f);
    EXPECT_EQ(c->keys()[1].out_tangent, -0.5f);
    EXPECT_EQ(c->evaluate(1.0f), 3.0f);
    EXPECT_TRUE(lp::Curve::from_json(json::array(), errors, "car.json", "/friction")); // no keys: reads 0
}

TEST(Curve, BadJsonNamesFileAndPath) {
    struct Case {
        const char* text;
        const char* error;
    };
    // The path in the message points at the faulty part, counting from 0: /friction/0 is the first
    // key and /friction/0/1 the value inside it.
    const Case cases[] = {
        {R"({"t": 1})", "car.json: /friction: expected a curve (a list of [time, value] keys), found object"},
        {"[[0, 1, 2]]", "car.json: /friction/0: expected a key [time, value] or [time, value, in, out]"},
        {"[5]", "car.json: /friction/0: expected a key [time, value] or [time, value, in, out]"},
        {R"([[0, "one"]])", "car.json: /friction/0/1: expected a number, found string"},
        {"[[1, 0], [0, 1]]", "car.json: /friction/1: keys must be in time order"},
    };
    for (const auto& c : cases) {
        lp::LoadErrors errors;
        EXPECT_FALSE(lp::Curve::from_json(json::parse(c.text), errors, "car.json", "/friction")) << c.text;
        ASSERT_EQ(errors.size(), 1u) << c.text;
        EXPECT_EQ(errors.lines()[0], c.error);
    }
}

TEST(Curve, IsAFieldKindForSceneFiles) {
    lp::LoadErrors errors;
    lp::LoadContext ctx;
    ctx.file = "scene.json";
    ctx.errors = &errors;
    lp::Curve c;
    EXPECT_TRUE(
        lp::read_value(*lp::desc_of<lp::Curve>(), &c, json::parse("[[0, 0], [2, 4]]"), ctx, "/curve"));
    EXPECT_EQ(c.evaluate(2.0f), 4.0f);
    // Keys read with two numbers get slopes of 0, and writing spells out all four numbers.
    EXPECT_EQ(lp::write_value(*lp::desc_of<lp::Curve>(), &c), json::parse("[[0, 0, 0, 0], [2, 4, 0, 0]]"));
    EXPECT_FALSE(lp::read_value(*lp::desc_of<lp::Curve>(), &c, json(3), ctx, "/curve"));
    ASSERT_EQ(errors.size(), 1u);
    // Searching backwards from position 0 can match only at the very start, so this checks the
    // beginning of the message and leaves its ending open.
    EXPECT_EQ(errors.lines()[0].rfind("scene.json: /curve: expected a curve", 0), 0u);
}

} // namespace
