/*
 * Runs the animation state machine by hand and checks fades, events, state behaviours, parameters
 * and poses. update takes the scaled and the unscaled time step, moves the current state and a
 * possible fade target on, and yields a frame with the events that were hit and the blended poses.
 * Behaviours are created by type name from the definition, so they must be registered before a
 * definition that uses them is read. The last test covers the simpler player that runs one named
 * clip without states.
 */
#include "AnimTestDefs.h"

#include "platform/anim/AnimPlayer.h"
#include "platform/anim/LegacyClipPlayer.h"

#include <cmath>

using lp::AnimPlayer;

namespace {

// Idle (2 s, loops) and Attack (0.5 s, once); Body sits at y 0 in Idle and y 2 in Attack.
const char* const two_states = R"({
    "parameters": [{"name": "Speed", "type": "float", "default": 1}, {"name": "Stop", "type": "bool"}],
    "clips": [
        {"name": "idle", "length": 2, "tracks": [{"path": "Body", "position": [[0, 0, 0, 0]]}]},
        {"name": "attack", "length": 0.5, "events": [{"time": 0.5, "call": "ResetAttack"}],
         "tracks": [{"path": "Body", "position": [[0, 0, 2, 0]]}, {"path": "Body/ArmR", "rotation": [[0, 0, 0, 0], [0.5, 90, 0, 0]]}]}
    ],
    "states": [{"name": "Idle", "clip": "idle"}, {"name": "Attack", "clip": "attack", "loop": false}]
})";

// Gives null when the frame has no pose for the path. The result points into the frame's own list,
// so read it before the player is updated again.
const lp::AnimFrame::Pose* pose_of(const lp::AnimFrame& f, std::string_view path) {
    for (const auto& p : f.poses) {
        if (p.path == path) return &p;
    }
    return nullptr;
}

// Counts the calls a state behaviour gets, per type, across all players.
struct Counts {
    int enters = 0, updates = 0, exits = 0;
};
// Global because the player creates the behaviours itself and the test has no handle on them. A
// test must reset it before counting.
Counts counts;
struct CountingBehaviour : lp::AnimStateBehaviour {
    void enter(AnimPlayer&) override { ++counts.enters; }
    void update(AnimPlayer&, float) override { ++counts.updates; }
    void exit(AnimPlayer&) override { ++counts.exits; }
};
// Sets a float parameter on entering its state, as an idle-emote picker does.
struct SetOnEnter : lp::AnimStateBehaviour {
    std::string name;
    float value = 0;
    void enter(AnimPlayer& p) override { p.set_float(name, value); }
};

void register_behaviours() {
    lp::AnimStateBehaviour::register_type<CountingBehaviour>("Counting");
    lp::AnimStateBehaviour::register_type(
        "SetOnEnter", [](const nlohmann::json& params, lp::LoadErrors& errors, std::string_view file,
                         std::string_view path) -> std::unique_ptr<lp::AnimStateBehaviour> {
            // The order of these checks matters: contains comes before the lookup, because reading
            // a missing key of a const object is not allowed. On bad parameters the factory
            // records an error and returns null.
            if (!params.is_object() || !params.contains("name") || !params["name"].is_string()) {
                errors.add(file, path, "expected {\"name\": parameter, \"value\": number}");
                return nullptr;
            }
            auto b = std::make_unique<SetOnEnter>();
            b->name = params["name"].get<std::string>();
            // The value may be left out and is then 0; the name may not.
            b->value = params.value("value", 0.0f);
            return b;
        });
}

} // namespace

// A fixed fade is measured in seconds. Until it is over, the state and the clip length reported
// are those of the state being left, so code that needs the new length has to wait out the fade.
TEST(AnimPlayer, FixedCrossFadeHandsOverTheClipLengthWhenDone) {
    AnimPlayer p(make_def(two_states));
    p.update(0.1f, 0.1f);
    EXPECT_EQ(p.current_state(), "Idle");
    EXPECT_FLOAT_EQ(p.current_clip_length(), 2.0f);

    ASSERT_TRUE(p.cross_fade_fixed("Attack", 0.25f));
    p.update(0.1f, 0.1f);
    // Mid-fade: still the old state, blended a little toward the new one.
    EXPECT_TRUE(p.fading());
    EXPECT_EQ(p.current_state(), "Idle");
    EXPECT_EQ(p.next_state(), "Attack");
    EXPECT_FLOAT_EQ(p.current_clip_length(), 2.0f);
    EXPECT_TRUE(p.cross_fade_fixed("Attack", 5.0f));  // already the target: the fade goes on as it was
    p.update(0.1f, 0.1f);
    const auto* body = pose_of(p.frame(), "Body");
    ASSERT_TRUE(body);
    // The weight is time faded over fade time: 0.2 / 0.25 = 0.8, so Body is at 0.8 of the way from
    // 0 to 2, that is 1.6. Had the repeated request with 5 s taken over, it would be far lower.
    EXPECT_NEAR(body->position.y, 2.0f * 0.2f / 0.25f, 1e-4f);
    EXPECT_TRUE(p.fading());

    // The game reads the length 0.02 s after the fade time has passed.
    p.update(0.07f, 0.07f);
    EXPECT_FALSE(p.fading());
    EXPECT_EQ(p.current_state(), "Attack");
    EXPECT_FLOAT_EQ(p.current_clip_length(), 0.5f);
    EXPECT_EQ(p.current_clip(), "attack");
    EXPECT_NEAR(pose_of(p.frame(), "Body")->position.y, 2.0f, 1e-5f);
}

// The fade lasts 0.1 * 2 s = 0.2 s, so it is running at 0.15 s and over at 0.21 s. Measured by
// Attack's 0.5 s it would last 0.05 s and the first check would fail.
TEST(AnimPlayer, NormalisedCrossFadeIsAFractionOfTheClipBeingLeft) {
    AnimPlayer p(make_def(two_states));
    p.cross_fade("Attack", 0.1f);  // 10% of Idle's 2 s
    p.update(0.15f, 0.15f);
    EXPECT_TRUE(p.fading());
    p.update(0.06f, 0.06f);
    EXPECT_FALSE(p.fading());
    EXPECT_EQ(p.current_state(), "Attack");
}

// Asking again for the current state succeeds but changes nothing, so callers may repeat the
// request every frame without restarting the clip.
TEST(AnimPlayer, FadingOrPlayingTheStateAlreadyPlayingGoesOn) {
    AnimPlayer p(make_def(two_states));
    p.update(0.5f, 0.5f);
    EXPECT_TRUE(p.cross_fade("Idle", 0.5f));
    EXPECT_FALSE(p.fading());
    EXPECT_TRUE(p.play("Idle"));
    p.update(0.25f, 0.25f);
    // 0.5 s and 0.25 s add up to 0.75 s of a 2 s clip, or 0.375. A restart at either call would
    // give 0.125.
    EXPECT_NEAR(p.normalised_time(), 0.75f / 2.0f, 1e-5f);  // not restarted

    // Playing the fade's target completes the fade and keeps its time.
    p.cross_fade_fixed("Attack", 1.0f);
    p.update(0.1f, 0.1f);
    p.play("Attack");
    EXPECT_FALSE(p.fading());
    EXPECT_EQ(p.current_state(), "Attack");
    // The 0.1 s played during the fade counts: 0.1 / 0.5 = 0.2 of the clip.
    EXPECT_NEAR(p.normalised_time(), 0.1f / 0.5f, 1e-5f);

    // An unknown name is refused and the running state is left alone.
    EXPECT_FALSE(p.play("Nope"));
    EXPECT_EQ(p.current_state(), "Attack");
}

TEST(AnimPlayer, EachEventFiresOncePerPass) {
    // Events at the start, the middle and the very end of a 1 s looping clip.
    auto def = make_def(R"({"clips": [{"name": "walk", "length": 1, "events": [
        {"time": 0, "call": "Start"}, {"time": 0.5, "call": "Step"}, {"time": 1, "call": "End"}]}],
        "states": [{"name": "Walk", "clip": "walk"}]})");
    // The steps include ones that land exactly on an event, one that covers a whole pass and one
    // that covers more than two passes in a single update.
    const float steps[] = {0.125f, 0.3f, 1.0f, 2.5f, 0.0625f};
    for (float dt : steps) {
        SCOPED_TRACE(dt);
        AnimPlayer p(def);
        int start = 0, step = 0, end = 0;
        float t = 0;
        // The bound sits a little above 4 so that rounding in t does not cost the last step.
        while (t + dt < 4.01f) {
            const auto& f = p.update(dt, dt);
            start += count_calls(f.events, "Start");
            step += count_calls(f.events, "Step");
            end += count_calls(f.events, "End");
            t += dt;
        }
        // Passes begun, passes half done, passes completed by time t.
        EXPECT_EQ(start, static_cast<int>(std::ceil(t - 1e-4f)));
        // Start and middle events hit exactly at the end of a step wait for the next update, while
        // the end event counts at once. The 1e-4 absorbs rounding in t. With a step of 2.5 there
        // is one update: starts at 0, 1 and 2 give 3, middles at 0.5 and 1.5 give 2 because 2.5 is
        // just reached, and ends at 1 and 2 give 2.
        EXPECT_EQ(step, static_cast<int>(std::floor(t + 0.5f - 1e-4f)));
        EXPECT_EQ(end, static_cast<int>(std::floor(t + 1e-4f)));
    }
}

TEST(AnimPlayer, AOneShotClipsEndEventFiresOnceAndItHoldsItsLastPose) {
    AnimPlayer p(make_def(two_states));
    p.play("Attack");
    int resets = 0;
    // 2 s of updates on a 0.5 s clip: the event at the very end must fire, and must not fire again
    // while the last pose is held.
    for (int i = 0; i < 20; ++i) resets += count_calls(p.update(0.1f, 0.1f).events, "ResetAttack");
    EXPECT_EQ(resets, 1);
    EXPECT_FLOAT_EQ(p.normalised_time(), 1.0f);
    const auto* arm = pose_of(p.frame(), "Body/ArmR");
    ASSERT_TRUE(arm && arm->has_rotation());
    EXPECT_LT(lp::math::quat_angle(arm->rotation, lp::math::euler(90, 0, 0)), 0.01f);
}

TEST(AnimPlayer, StateBehavioursAreCalledWhileTheirStateIsCurrent) {
    register_behaviours();
    auto def = make_def(R"({
        "parameters": [{"name": "IdleAnim", "type": "float"}],
        "clips": [{"name": "c", "length": 1}],
        "states": [{"name": "Idle", "clip": "c", "behaviours": [{"type": "Counting"}]},
                   {"name": "Emote", "clip": "c", "behaviours": [{"type": "SetOnEnter", "params": {"name": "IdleAnim", "value": 3}}]}]
    })");
    // Clears what earlier players may have counted.
    counts = {};
    AnimPlayer p(def);
    for (int i = 0; i < 7; ++i) p.update(0.1f, 0.1f);
    EXPECT_EQ(counts.enters, 1);
    // The first update runs enter and update together, so seven updates give seven calls and not
    // six.
    EXPECT_EQ(counts.updates, 7);
    p.update(0.0f, 0.1f);  // time scale 0: the state machine stands still
    EXPECT_EQ(counts.updates, 7);

    p.play("Emote");
    EXPECT_EQ(p.get_float("IdleAnim"), 0.0f);  // enter runs in the next update
    p.update(0.1f, 0.1f);
    p.update(0.1f, 0.1f);
    EXPECT_EQ(counts.exits, 1);
    // Idle has been left, so its behaviour gets its exit and no further updates.
    EXPECT_EQ(counts.updates, 7);
    EXPECT_EQ(p.get_float("IdleAnim"), 3.0f);

    // While a state fades in, its behaviours already run.
    p.cross_fade_fixed("Idle", 1.0f);
    p.update(0.1f, 0.1f);
    // The fade has barely begun and Emote is still current, yet Idle has already been entered
    // again and updated once.
    EXPECT_EQ(counts.enters, 2);
    EXPECT_EQ(counts.updates, 8);
}

TEST(AnimPlayer, DefinitionSwapKeepsSharedParametersAndStartsTheNewDefault) {
    auto first = make_def(two_states);
    auto second = make_def(R"({
        "parameters": [{"name": "Speed", "type": "float", "default": 9}, {"name": "Stop", "type": "float"}],
        "default_state": "Dance",
        "clips": [{"name": "dance", "length": 3, "events": [{"time": 0, "call": "Music"}]}],
        "states": [{"name": "Sit", "clip": "dance"}, {"name": "Dance", "clip": "dance"}]
    })");
    AnimPlayer p(first);
    p.set_float("Speed", 4);
    p.set_bool("Stop", true);
    p.update(0.1f, 0.1f);
    p.set_definition(second);
    EXPECT_EQ(p.current_state(), "Dance");
    // Both definitions have Speed as a float, so the value 4 is carried over and the new default 9
    // is not used. Stop changes its type, so its old value cannot be kept.
    EXPECT_EQ(p.get_float("Speed"), 4.0f);
    EXPECT_EQ(p.get_float("Stop"), 0.0f);  // now a float: its new default
    // The new state starts at time 0, so an event at 0 fires in the first update after the swap.
    EXPECT_EQ(count_calls(p.update(0.1f, 0.1f).events, "Music"), 1);

    // Swapped from an event handler: the update finishes on the old machine first.
    AnimPlayer q(second);
    // The handler runs inside update, while the old definition is still being read. The swap must
    // therefore wait: the returned frame still lists Music, and after the update the player is in
    // the first definition's Idle.
    q.set_event_handler([&](const lp::AnimFrame::EventHit& hit) {
        if (hit.event.call == "Music") q.set_definition(first);
    });
    const auto& f = q.update(0.1f, 0.1f);
    EXPECT_EQ(count_calls(f.events, "Music"), 1);
    EXPECT_EQ(q.current_state(), "Idle");
}

TEST(AnimPlayer, UnscaledPlayersRunWhileTheGameIsPaused) {
    auto def = make_def(two_states);
    AnimPlayer scaled(def), ui(def);
    ui.set_unscaled(true);
    scaled.play("Attack");
    ui.play("Attack");
    int scaled_events = 0, ui_events = 0;
    for (int i = 0; i < 10; ++i) {
        // Scaled time stands still while 0.1 s of real time passes. Ten updates make 1 s, twice
        // the clip's length, so the unscaled player gets to the end event and the other stays at
        // 0.
        scaled_events += count_calls(scaled.update(0.0f, 0.1f).events, "ResetAttack");
        ui_events += count_calls(ui.update(0.0f, 0.1f).events, "ResetAttack");
    }
    EXPECT_EQ(scaled_events, 0);
    EXPECT_FLOAT_EQ(scaled.normalised_time(), 0.0f);
    EXPECT_EQ(ui_events, 1);
}

// Attack turns the arm but Idle has no track for it. Without the rest pose, the arm would stay
// where Attack left it after a return to Idle. What is written depends on the tracks of all the
// clips, not just the one playing.
TEST(AnimPlayer, RestPoseFillsInWhatAClipLeavesAlone) {
    AnimPlayer p(make_def(two_states));
    p.set_rest_pose("Body/ArmR", {0, 1, 0}, lp::math::euler(0, 0, 0), {1, 1, 1});
    p.update(0.1f, 0.1f);
    const auto* arm = pose_of(p.frame(), "Body/ArmR");
    ASSERT_TRUE(arm);  // Idle does not move the arm: it is held at rest
    EXPECT_TRUE(arm->has_rotation());
    EXPECT_FALSE(arm->has_position());  // no clip moves its position, so it is never written
    EXPECT_LT(lp::math::quat_angle(arm->rotation, lp::Quat(1, 0, 0, 0)), 0.01f);
}

TEST(LegacyClipPlayer, PlaysANamedClipOnce) {
    lp::LegacyClipPlayer p(make_def(R"({"clips": [{"name": "button", "length": 0.3,
        "events": [{"time": 0.3, "call": "Done"}],
        "tracks": [{"path": "", "scale": [[0, 1, 1, 1], [0.15, 1.2, 1.2, 1.2], [0.3, 1, 1, 1]]}]}]})"));
    EXPECT_FALSE(p.play("nope"));
    ASSERT_TRUE(p.play("button"));
    p.update(0.15f, 0.15f);
    ASSERT_EQ(p.frame().poses.size(), 1u);
    // The middle key at 0.15 s is hit exactly, so the scale is at its peak of 1.2.
    EXPECT_NEAR(p.frame().poses[0].scale.x, 1.2f, 1e-5f);
    int done = 0;
    // Another 0.5 s runs well past the end at 0.3 s: the event comes once and the player stops by
    // itself.
    for (int i = 0; i < 5; ++i) done += count_calls(p.update(0.1f, 0.1f).events, "Done");
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(p.playing());
    // A finished clip may be played again under the same name.
    ASSERT_TRUE(p.play("button"));  // again from the start
    EXPECT_TRUE(p.playing());
}
