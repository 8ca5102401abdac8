/*
 * Runs animators inside a real engine and checks what reaches the entities: operations called by
 * clip events, poses of child parts and tags set by state behaviours. Most tests share the stall
 * definition and a fixture that builds Cart, Stall, Arm and Head, step time with run_frames in 0.1
 * s frames, then read the results. The last two build their own engine, one for clips played by
 * name without states, the other for definitions loaded from asset files.
 */
#include "AnimTestDefs.h"

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/anim/LegacyAnimation.h"
#include "platform/core/Fixture.h"
#include "platform/core/Log.h"

#include <algorithm>

namespace {

// What animation events ring on a stall's bell.
class Bell : public lp::Behaviour {
public:
    std::vector<int> rings;
    int chimes = 0;
    void ring(int times) { rings.push_back(times); }
    void chime() { ++chimes; }
};

LP_BEHAVIOUR(Bell, lp::Behaviour) {
    c.op<&Bell::ring>("ring");
    c.op<&Bell::chime>("chime");
}

// A state behaviour that marks the animated entity on entering, as game code
// reaching its character from a state does.
struct TagOnEnter : lp::AnimStateBehaviour {
    void enter(lp::AnimPlayer& p) override {
        // Relies on current_state() already naming the new state when enter runs.
        if (lp::Entity* e = entity_of(p)) e->set_tag(std::string(animator_of(p)->current_state()));
    }
};
LP_ANIM_STATE_BEHAVIOUR(TagOnEnter, "TagOnEnter");

// Sway (1 s, loops): rings at 0.5, calls something no behaviour has at 0.75, swings
// Arm out along x. Still (1 s) moves only Head, so Arm goes back to its rest pose.
const char* const stall = R"({
    "clips": [
        {"name": "sway", "length": 1, "events": [{"time": 0.5, "call": "ring", "arg": 3}, {"time": 0.75, "call": "nope"}],
         "tracks": [{"path": "Arm", "position": [[0, 0, 2, 0], [1, 4, 2, 0]]}]},
        {"name": "still", "length": 1, "tracks": [{"path": "Head", "rotation": [[0, 0, 90, 0]]}]},
        {"name": "long", "length": 2},
        {"name": "short", "length": 0.5}
    ],
    "states": [{"name": "Sway", "clip": "sway"}, {"name": "Still", "clip": "still", "behaviours": [{"type": "TagOnEnter"}]},
               {"name": "Long", "clip": "long"}, {"name": "Short", "clip": "short", "loop": false}]
})";

lp::Asset<lp::AnimDefinition> asset(const char* text) {
    return lp::Asset<lp::AnimDefinition>("test", make_def(text));
}

int log_count(std::string_view needle) {
    const auto lines = lp::log::lines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.find(needle) != std::string::npos;
    }));
}

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        lp::log::set_console(false);
        // The log is not part of the engine built for each test; lines left by an earlier one
        // would spoil the exact count of 'nope'.
        lp::log::clear();
        parent = engine.scene().create_entity("Cart");
        // A second Bell above the stall shows whether an event climbs to the parent.
        parent_bell = parent->add<Bell>();
        root = engine.scene().create_entity("Stall", parent);
        arm = engine.scene().create_entity("Arm", root);
        // The rest x of 1 differs from sway's first key, 0, so a test can tell the rest pose from
        // a clip held at its start.
        arm->set_local_position({1, 2, 0});
        head = engine.scene().create_entity("Head", root);
        bell = root->add<Bell>();
        animator = root->add<lp::Animator>();
        animator->set_definition(asset(stall));
    }
    lp::Engine engine;
    lp::Entity *parent = nullptr, *root = nullptr, *arm = nullptr, *head = nullptr;
    Bell *bell = nullptr, *parent_bell = nullptr;
    lp::Animator* animator = nullptr;
};

TEST_F(AnimatorTest, EventsCallOperationsOnTheAnimatedEntityOnly) {
    run_frames(engine, 11, 0.1f); // 1.1 s: one pass
    EXPECT_EQ(bell->rings, std::vector<int>{3});
    EXPECT_TRUE(parent_bell->rings.empty());
    // At 2.1 s in total the loop has crossed 0.5 and 1.5, giving two rings, and 0.75 and 1.75,
    // giving two unanswered calls.
    run_frames(engine, 10, 0.1f);
    EXPECT_EQ(bell->rings, (std::vector<int>{3, 3}));
    // The call nobody answers is reported once, however often it comes.
    EXPECT_EQ(log_count("'nope'"), 1);
}

TEST_F(AnimatorTest, PosesMoveChildPartsAndPartsLeftAloneGoBackToRest) {
    run_frames(engine, 5, 0.1f);
    EXPECT_NEAR(arm->local_position().x, 2.0f, 1e-4f); // halfway from 0 to 4
    EXPECT_EQ(arm->local_position().y, 2.0f);

    animator->play("Still");
    run_frames(engine, 1, 0.1f);
    EXPECT_EQ(arm->local_position(), lp::Vec3(1, 2, 0));
    EXPECT_LT(lp::math::quat_angle(head->local_rotation(), lp::math::euler(0, 90, 0)), 0.01f);
    // The state's behaviour reached the entity through its animator.
    EXPECT_EQ(root->tag(), "Still");
}

TEST_F(AnimatorTest, ClipLengthIsTheTargetsOnceAFixedCrossFadeIsDone) {
    animator->play("Long");
    run_frames(engine, 1, 0.1f);
    // The fade lasts 0.2 s. One frame in, at 0.1 s, Long still counts as current with its length
    // of 2; two more frames reach 0.3 s, past the end, and Short with 0.5 takes over.
    animator->cross_fade_fixed("Short", 0.2f);
    run_frames(engine, 1, 0.1f);
    EXPECT_EQ(animator->current_state(), "Long");
    EXPECT_FLOAT_EQ(animator->current_clip_length(), 2.0f);
    run_frames(engine, 2, 0.1f);
    EXPECT_EQ(animator->current_state(), "Short");
    EXPECT_FLOAT_EQ(animator->current_clip_length(), 0.5f);
}

TEST_F(AnimatorTest, TimeScaleZeroFreezesAnimatorsUnlessUnscaled) {
    engine.set_time_scale(0);
    run_frames(engine, 20, 0.1f);
    EXPECT_TRUE(bell->rings.empty());
    // Zero is sway's first key, not the rest x of 1: the pose is still applied while its time
    // stands still.
    EXPECT_NEAR(arm->local_position().x, 0.0f, 1e-4f);

    animator->unscaled = true;
    // Sway is still at 0 here, so six frames of 0.1 s cross the event at 0.5 exactly once.
    run_frames(engine, 6, 0.1f);
    EXPECT_EQ(bell->rings, std::vector<int>{3});
}

TEST_F(AnimatorTest, InactiveAnimatorsStandStill) {
    root->set_active(false);
    run_frames(engine, 20, 0.1f);
    EXPECT_TRUE(bell->rings.empty());
    EXPECT_EQ(engine.subsystem<lp::AnimationSystem>()->animator_count(), 0u);
    root->set_active(true);
    run_frames(engine, 6, 0.1f);
    EXPECT_EQ(bell->rings, std::vector<int>{3});
}

TEST(LegacyAnimation, PlaysANamedClipOnItsEntityOnce) {
    lp::log::set_console(false);
    lp::Engine engine;
    lp::Entity* button = engine.scene().create_entity("Prize");
    Bell* bell = button->add<Bell>();
    auto* legacy = button->add<lp::LegacyAnimation>();
    // The empty path targets the entity itself. The chime sits at 0.4, exactly the clip's end, and
    // must still ring once as the clip finishes.
    legacy->clips =
        asset(R"({"clips": [{"name": "button", "length": 0.4, "events": [{"time": 0.4, "call": "chime"}],
        "tracks": [{"path": "", "scale": [[0, 1, 1, 1], [0.2, 1.2, 1.2, 1.2], [0.4, 1, 1, 1]]}]}]})");
    run_frames(engine, 3, 0.1f);
    EXPECT_EQ(button->local_scale(), lp::Vec3(1)); // nothing plays until asked

    legacy->play("button");
    run_frames(engine, 2, 0.1f);
    EXPECT_NEAR(button->local_scale().x, 1.2f, 1e-4f);
    // Three more frames bring the total to 0.5 s, past the 0.4 s length, so the scale is back at 1
    // and playing() turns false.
    run_frames(engine, 3, 0.1f);
    EXPECT_NEAR(button->local_scale().x, 1.0f, 1e-4f);
    EXPECT_FALSE(legacy->playing());
    EXPECT_EQ(bell->chimes, 1);
}

TEST(AnimatorFiles, SceneNamesADefinitionByFileAndValidationReadsEveryOne) {
    lp::log::set_console(false);
    AssetDir assets;
    std::filesystem::create_directories(lp::files::asset_path("data/anim"));
    assets.write("data/anim/Gong.json", R"({"clips": [{"name": "hit", "length": 0.5,
        "events": [{"time": 0.25, "call": "ring", "arg": 7}]}], "states": [{"name": "Hit", "clip": "hit"}]})");
    assets.write("data/anim/Broken.json", R"({"clips": [], "states": [{"name": "A", "clip": "missing"}]})");
    assets.write("scenes/Gong.json", R"({"name": "Gong", "entities": [
        {"name": "Gong", "components": [{"type": "Bell"}, {"type": "Animator", "definition": "Gong"}]}]})");

    lp::LoadErrors errors;
    // No scene uses Broken.json, yet its missing clip is reported, with the file and the JSON path
    // to the bad value.
    lp::scene_file::validate_all(errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors.lines()[0], "data/anim/Broken.json: /states/0/clip: no clip named 'missing'");

    lp::Engine engine;
    // The list still holds the entry from validation, so a successful load does not depend on it
    // being empty.
    ASSERT_TRUE(engine.load_scene_now("Gong", errors));
    run_frames(engine, 3, 0.1f);
    EXPECT_EQ(engine.scene().find_first<Bell>()->rings, std::vector<int>{7});
}

} // namespace
