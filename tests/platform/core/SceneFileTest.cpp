/*
 * Checks how scene and template files become entities, fields and wired events, and which error
 * lines bad files give. Lantern, Stat and Mood are registered with the reflection macros, which
 * lets the JSON name them. Each test writes its files into an AssetDir, loads or validates them,
 * and then inspects the objects or the error lines. A failed load must leave the scene empty.
 */
#include "Fixture.h"

#include "platform/core/Behaviour.h"
#include "platform/core/Log.h"
#include "platform/core/SceneEvent.h"

namespace {

enum class Mood { Calm, Angry };

struct Stat {
    std::int32_t ATK = 0;
    float Speed = 0;
};

// Carries the kinds of field the loader test reads: numbers, text, vector, colour, enum, list of
// records, references and an event. The log member is not registered, so a scene file cannot set
// it.
class Lantern : public lp::Behaviour {
public:
    std::int32_t Count = 0;
    float Brightness = 1;
    bool Lit = false;
    std::string Label;
    lp::Vec3 Offset{0};
    lp::Color Tint;
    Mood Feeling = Mood::Calm;
    std::vector<Stat> Stats;
    lp::Ref<lp::Entity> Target;
    lp::Ref<Lantern> Other;
    lp::SceneEvent OnLit;
    std::vector<std::string> log;

    // Adds instead of assigning, so the tests can tell a fixed argument from a raised value and
    // would notice a call made twice.
    void Add(std::int32_t n) { Count += n; }
    void SetLabel(std::string s) { Label = std::move(s); }
    void Move(lp::Vec3 v, float f) { Offset = v * f; }
};

} // namespace

// The names are given in the order of the enum's values.
LP_ENUM(Mood, "Calm", "Angry");
LP_RECORD(Stat) {
    c.field<&Stat::ATK>("ATK");
    c.field<&Stat::Speed>("Speed");
}
// Only names listed here can be used in a file; another key is reported as an unknown field, and
// another call as a missing operation.
LP_BEHAVIOUR(Lantern, lp::Behaviour) {
    c.field<&Lantern::Count>("Count");
    c.field<&Lantern::Brightness>("Brightness");
    c.field<&Lantern::Lit>("Lit");
    c.field<&Lantern::Label>("Label");
    c.field<&Lantern::Offset>("Offset");
    c.field<&Lantern::Tint>("Tint");
    c.field<&Lantern::Feeling>("Feeling");
    c.field<&Lantern::Stats>("Stats");
    c.field<&Lantern::Target>("Target");
    c.field<&Lantern::Other>("Other");
    c.field<&Lantern::OnLit>("OnLit");
    c.op<&Lantern::Add>("Add");
    c.op<&Lantern::SetLabel>("SetLabel");
    c.op<&Lantern::Move>("Move");
}

namespace {

// Puts the given component JSON on Root, whose child Kid always has a Lantern with default values.
// References and calls in the snippet can therefore name Kid as a path relative to Root.
std::string scene_with(const std::string& component) {
    return R"({"name": "S", "entities": [{"name": "Root", "children": [{"name": "Kid", "components": [{"type": "Lantern"}]}],
        "components": [)" + component + "]}]}";
}

TEST(SceneFile, ReadsEveryFieldKindAndWiresEvents) {
    lp::log::set_console(false);
    AssetDir assets;
    assets.write("scenes/S.json", scene_with(R"({"type": "Lantern", "Count": 3, "Brightness": 2, "Lit": true,
        "Label": "Rp. 5", "Offset": [1, 2, 3], "Tint": "#ff000080", "Feeling": "Angry",
        "Stats": [{"ATK": 5, "Speed": 1.5}, {"ATK": 7}], "Target": "Kid", "Other": "Kid#Lantern",
        "OnLit": [{"call": "Kid#Lantern.Add", "args": [4]}, {"call": "Kid.set_active", "args": [false]},
                  {"call": "#Lantern.SetLabel", "args": "first"}, {"call": ".#Lantern.Add", "dynamic": true}]})"));
    lp::Engine engine;
    lp::LoadErrors errors;
    ASSERT_TRUE(engine.load_scene_now("S", errors)) << (errors.empty() ? "" : errors.lines().front());
    // A load may succeed and still leave lines behind, so each one counts as a failure here.
    for (auto& l : errors.lines()) ADD_FAILURE() << l;
    auto* l = engine.scene().find_path("/Root")->get<Lantern>();
    EXPECT_EQ(l->Count, 3);
    EXPECT_TRUE(l->Lit);
    EXPECT_EQ(l->Feeling, Mood::Angry);
    // The last two hex digits are the alpha: 80 is 128 of 255, about 0.502.
    EXPECT_NEAR(l->Tint.a, 128.0f / 255, 1e-6);
    ASSERT_EQ(l->Stats.size(), 2u);
    EXPECT_EQ(l->Stats[1].ATK, 7);
    auto* kid = engine.scene().find_path("/Root/Kid");
    EXPECT_EQ(l->Target.get(), kid);
    EXPECT_EQ(l->Other.get(), kid->get<Lantern>());
    // The calls run with their own arguments unless marked dynamic. Kid gets 0 + 4 = 4 and is then
    // switched off, while Root's count goes from 3 to 3 + 10 = 13. A single argument may also
    // stand without brackets, as "first" does.
    l->OnLit.raise(lp::Value(std::int32_t(10)));
    EXPECT_EQ(kid->get<Lantern>()->Count, 4);
    EXPECT_FALSE(kid->active_self());
    EXPECT_EQ(l->Label, "first");  // "#Lantern" is the first in scene order: Root's own
    EXPECT_EQ(l->Count, 13);       // the dynamic call took the raised value
    // Fields read back by script paths.
    auto cur = lp::reflect::find_path(l, "Stats[0].Speed");
    ASSERT_TRUE(cur);
    // The address is untyped, so the cast has to match the field's registered type.
    EXPECT_EQ(*static_cast<float*>(cur.address), 1.5f);
    EXPECT_TRUE(lp::reflect::find_path(l, "Other.Count"));
    // Stats has two elements, so index 5 gives an empty result. The path above it goes through a
    // reference into another object's field.
    EXPECT_FALSE(lp::reflect::find_path(l, "Stats[5].ATK"));
}

struct BadCase {
    std::string component;
    std::string expected;  // a piece of the error line
};

// Values are not converted to fit: the text "3" and the number 1.5 are both refused for an
// integer, and 1 is refused for a bool. References and event calls are also resolved during
// loading, so a wrong name fails here and not when the event is raised.
TEST(SceneFile, BadSnippetsGiveOneLineNamingFileAndPath) {
    lp::log::set_console(false);
    const std::vector<BadCase> cases = {
        {R"({"type": "Nope"})", "scenes/S.json: /entities/0/components/0/type: unknown behaviour type 'Nope'"},
        {R"({"type": "Lantern", "Colour": 1})", "/entities/0/components/0/Colour: unknown field 'Colour' of Lantern"},
        {R"({"type": "Lantern", "Count": "3"})", "/components/0/Count: expected an integer, found string"},
        {R"({"type": "Lantern", "Count": 1.5})", "expected an integer"},
        {R"({"type": "Lantern", "Lit": 1})", "/Lit: expected true or false"},
        {R"({"type": "Lantern", "Offset": [1, 2]})", "/Offset: expected [3 numbers]"},
        {R"({"type": "Lantern", "Feeling": "Sleepy"})", "expected one of Calm, Angry"},
        {R"({"type": "Lantern", "Stats": [{"ATK": 1, "Luck": 2}]})", "/Stats/0/Luck: unknown field 'Luck' of Stat"},
        {R"({"type": "Lantern", "Target": "Nobody"})", "/Target: no entity at 'Nobody'"},
        {R"({"type": "Lantern", "Other": "/Root#Lantern2"})", "/Other: unknown type 'Lantern2'"},
        {R"({"type": "Lantern", "OnLit": [{"call": "Kid#Lantern.Fly"}]})", "no operation 'Fly' on Lantern"},
        {R"({"type": "Lantern", "OnLit": [{"call": "Kid#Lantern.Add", "args": ["x"]}]})", "/OnLit/0/args/0: expected an integer"},
        {R"({"type": "Lantern", "OnLit": [{"call": "Kid#Lantern.Add"}]})", "Add takes 1 argument(s), 0 given"},
        {R"({"type": "Lantern", "OnLit": [{"call": "Ghost.set_active", "args": [true]}]})", "no entity at 'Ghost'"},
    };
    for (const auto& c : cases) {
        // A new folder per case also clears the template cache. It is declared before the engine
        // and so outlives it.
        AssetDir assets;
        assets.write("scenes/S.json", scene_with(c.component));
        lp::Engine engine;
        lp::LoadErrors errors;
        EXPECT_FALSE(engine.load_scene_now("S", errors)) << c.component;
        ASSERT_FALSE(errors.empty()) << c.component;
        EXPECT_NE(errors.lines()[0].find(c.expected), std::string::npos) << errors.lines()[0];
        EXPECT_EQ(engine.scene().entity_count(), 0u) << "a failed load keeps nothing";
    }
}

TEST(SceneFile, SyntaxErrorsAndUnknownKeysAreReported) {
    lp::log::set_console(false);
    AssetDir assets;
    assets.write("scenes/Broken.json", R"({"name": "Broken", "entities": [ {"name": "A", ]})");
    assets.write("scenes/Keys.json", R"({"name": "Keys", "entities": [{"name": "A", "colour": 1}], "extra": 1})");
    lp::LoadErrors errors;
    // Validation needs no engine. The syntax error gives one line for its file, while Keys.json
    // can be read on and gives two, the scene's own key before the entity's. The checks below rely
    // on this order.
    lp::scene_file::validate_all(errors);
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors.lines()[0].find("scenes/Broken.json: /: not valid JSON"), std::string::npos);
    EXPECT_NE(errors.lines()[1].find("scenes/Keys.json: /extra: unknown scene key"), std::string::npos);
    EXPECT_NE(errors.lines()[2].find("/entities/0/colour: unknown entity key"), std::string::npos);
}

TEST(SceneFile, TemplatesWithOverridesAndTransformsKeepWorldOrLocal) {
    lp::log::set_console(false);
    AssetDir assets;
    assets.write("templates/Lamp.json", R"({"name": "Lamp", "components": [{"type": "Lantern", "Count": 1}],
        "children": [{"name": "Bulb", "components": [{"type": "Lantern", "Count": 2}]}]})");
    assets.write("scenes/T.json", R"({"name": "T", "entities": [
        {"template": "Lamp", "name": "L1", "position": [5, 0, 0], "set": {"Bulb#Lantern.Count": 9}},
        {"name": "Pivot", "position": [0, 0, 10], "rotation": [0, 90, 0], "scale": 2}]})");
    lp::Engine engine;
    lp::LoadErrors errors;
    ASSERT_TRUE(engine.load_scene_now("T", errors)) << errors.lines().front();
    lp::Entity* l1 = engine.scene().find_path("/L1");
    EXPECT_EQ(l1->get<Lantern>()->Count, 1);
    EXPECT_EQ(engine.scene().find_path("/L1/Bulb")->get<Lantern>()->Count, 9);
    lp::Entity* pivot = engine.scene().find_path("/Pivot");
    // Yaw +90 turns forward onto +X.
    EXPECT_NEAR(pivot->forward().x, 1, 1e-5);
    // Keeping the world placement changes the local one. From the pivot, L1 lies at (5, 0, -10);
    // undoing the yaw of 90 gives (10, 0, 5), and halving for the scale of 2 gives a local
    // position of (5, 0, 2.5).
    l1->set_parent(pivot, true);
    EXPECT_NEAR(l1->position().x, 5, 1e-4);
    EXPECT_NEAR(l1->lossy_scale().x, 1, 1e-5);
    // Without a parent those local values become the world position, so z is 2.5 and not the 0 it
    // started with.
    l1->set_parent(nullptr, false);  // keep local values: the world placement changes
    EXPECT_NEAR(l1->position().z, 2.5f, 1e-4);
}

} // namespace
