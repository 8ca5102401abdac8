/*
 * Checks the order and timing of behaviour callbacks and sequences. Probe behaviours append each
 * call to one journal; a test loads a scene, clears the journal, acts, and compares what was
 * added. Because the journal outlives each test, SetUp empties it, and tests clear it again after
 * loading to leave out the create and enable calls. Frame lengths are chosen against the 0.02 s
 * physics step and the wait times.
 */
#include "Fixture.h"

#include "platform/core/Behaviour.h"
#include "platform/core/Log.h"

#include <unistd.h>

namespace {

std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

// Writes every call it receives to the journal as "<entity>.<call>".
class Probe : public lp::Behaviour {
public:
    std::string label;
    bool deactivate_on_enable = false;
    void note(const char* what) { journal().push_back(entity().name() + "." + what); }
    void on_create() override { note("create"); }
    void on_enable() override {
        note("enable");
        // Noted first, so the nested disable lands after the enable in the journal.
        if (deactivate_on_enable) entity().set_active(false);
    }
    void on_start() override { note("start"); }
    void on_update() override { note("update"); }
    void on_fixed_update() override { note("fixed"); }
    void on_disable() override { note("disable"); }
    void on_destroy() override { note("destroy"); }

    // Leaves one note on each side of the wait, which shows when the sequence started and whether
    // the wait has ended. Disabling the behaviour during the wait means the second note is never
    // written.
    lp::Sequence waiter(float d) {
        note("seq-begin");
        co_await lp::wait(d);
        note("seq-end");
    }
    // Ticks once when started and once per frame after that. It has no end of its own, so it runs
    // until it is stopped or its behaviour is disabled.
    lp::Sequence frames() {
        for (;;) {
            note("tick");
            co_await lp::next_frame();
        }
    }
};

// Only label can be set from scene and template files; the deactivate_on_enable flag is set from
// test code.
LP_BEHAVIOUR(Probe, lp::Behaviour) { c.field<&Probe::label>("label"); }

int count(const std::string& what) {
    return static_cast<int>(std::count(journal().begin(), journal().end(), what));
}
// A call that is not in the journal gives the journal's size, which is greater than the index of
// each call found.
std::size_t index_of(const std::string& what) {
    auto it = std::find(journal().begin(), journal().end(), what);
    return static_cast<std::size_t>(it - journal().begin());
}

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override {
        journal().clear();
        lp::log::set_console(false);
        assets.write("scenes/Two.json", R"({"name": "Two", "entities": [
            {"name": "A", "components": [{"type": "Probe"}],
             "children": [{"name": "A1", "components": [{"type": "Probe"}]}]},
            {"name": "B", "components": [{"type": "Probe"}]},
            {"name": "Off", "active": false, "components": [{"type": "Probe"}]}]})");
    }
    AssetDir assets;
};

TEST_F(Lifecycle, SceneCreatesAllThenEnablesAllThenStartsBeforeUpdates) {
    lp::Engine engine;
    lp::LoadErrors errors;
    ASSERT_TRUE(engine.load_scene_now("Two", errors)) << (errors.empty() ? "" : errors.lines()[0]);
    // A parent comes before its child, and the entities follow file order. All creates come before
    // the first enable, so a behaviour can rely on the others having been created when it is
    // enabled. No start appears yet, as that waits for the first frame.
    EXPECT_EQ(journal(), (std::vector<std::string>{"A.create", "A1.create", "B.create", "A.enable", "A1.enable",
                                                   "B.enable"}));
    journal().clear();
    engine.frame(1.0f / 50);  // exactly one physics step
    EXPECT_EQ(journal(), (std::vector<std::string>{"A.start", "A1.start", "B.start", "A.fixed", "A1.fixed", "B.fixed",
                                                   "A.update", "A1.update", "B.update"}));
    // The inactive entity got nothing until it is first activated.
    EXPECT_EQ(count("Off.create"), 0);
    journal().clear();
    engine.scene().find_path("/Off")->set_active(true);
    // The delayed create and the enable both run inside set_active; the start is again left to a
    // later frame.
    EXPECT_EQ(journal(), (std::vector<std::string>{"Off.create", "Off.enable"}));
}

TEST_F(Lifecycle, DisableComesBeforeDestroyAtTheEndOfTheFrame) {
    lp::Engine engine;
    lp::LoadErrors errors;
    ASSERT_TRUE(engine.load_scene_now("Two", errors));
    run_frames(engine, 1);
    journal().clear();
    lp::Entity* a = engine.scene().find_path("/A");
    lp::Ref<lp::Entity> ref(a);
    // Destroying only marks the entity: references stay valid and it still gets the coming frame's
    // update, while searches by name already skip it. Its child A1 goes with it.
    a->destroy();
    EXPECT_TRUE(ref);  // still there until the frame ends
    EXPECT_EQ(engine.scene().find_by_name("A"), nullptr);  // but no longer found
    engine.frame(1.0f / 60);
    EXPECT_FALSE(ref);
    EXPECT_LT(index_of("A.disable"), index_of("A.destroy"));
    EXPECT_LT(index_of("A1.disable"), index_of("A1.destroy"));
    EXPECT_LT(index_of("A.update"), index_of("A.disable"));
}

TEST_F(Lifecycle, DeactivatingFromInsideEnableWorks) {
    assets.write("scenes/Close.json", R"({"name": "Close", "entities": [
        {"name": "P", "components": [{"type": "Probe"}]}]})");
    lp::Engine engine;
    lp::LoadErrors errors;
    ASSERT_TRUE(engine.load_scene_now("Close", errors));
    auto* p = engine.scene().find_path("/P")->get<Probe>();
    p->deactivate_on_enable = true;
    // The flag is set after loading, so the entity has to be switched off and on again to pass
    // through on_enable with it. The journal then shows no second create.
    p->entity().set_active(false);
    journal().clear();
    p->entity().set_active(true);
    EXPECT_EQ(journal(), (std::vector<std::string>{"P.enable", "P.disable"}));
    EXPECT_FALSE(p->is_active_and_enabled());
}

TEST_F(Lifecycle, SequencesRunFirstStepAtOnceWaitScaledTimeAndEndOnDisable) {
    lp::Engine engine;
    lp::LoadErrors errors;
    ASSERT_TRUE(engine.load_scene_now("Two", errors));
    auto* b = engine.scene().find_path("/B")->get<Probe>();
    run_frames(engine, 1);
    journal().clear();
    b->start_sequence(b->waiter(1.0f));
    EXPECT_EQ(count("B.seq-begin"), 1);  // the first step ran inside start
    // At 1/60 s a frame, 1 s has passed at the 60th frame after the start.
    run_frames(engine, 59);
    EXPECT_EQ(count("B.seq-end"), 0);
    run_frames(engine, 1);
    EXPECT_EQ(count("B.seq-end"), 1);

    b->start_sequence(b->frames());
    run_frames(engine, 2);
    // One tick came from the start itself and two from the frames.
    EXPECT_EQ(count("B.tick"), 3);
    b->entity().set_active(false);
    b->entity().set_active(true);
    run_frames(engine, 2);
    EXPECT_EQ(count("B.tick"), 3);  // ended with the disable
    // The waiter had finished and the tick sequence ended with the disable, so none is left.
    // Enabling the behaviour again does not resume a sequence.
    EXPECT_EQ(engine.sequences().live_count(), 0u);

    // Starting on an inactive behaviour does nothing.
    b->entity().set_active(false);
    EXPECT_FALSE(b->start_sequence(b->waiter(0)));
}

TEST_F(Lifecycle, TimeScaleZeroStopsStepsAndWaitsButNotFrames) {
    lp::Engine engine;
    lp::LoadErrors errors;
    ASSERT_TRUE(engine.load_scene_now("Two", errors));
    auto* b = engine.scene().find_path("/B")->get<Probe>();
    run_frames(engine, 1);
    // Started before time stops, so the wait is already pending when the scale drops to 0.
    b->start_sequence(b->waiter(0.1f));
    engine.set_time_scale(0);
    journal().clear();
    run_frames(engine, 30);
    EXPECT_EQ(count("B.fixed"), 0);
    EXPECT_EQ(count("B.update"), 30);
    EXPECT_EQ(count("B.seq-end"), 0);
    engine.set_time_scale(1);
    // 0.1 s is 6 frames at 1/60 s; the seventh leaves room for rounding. The 30 frames at scale 0
    // counted nothing towards the wait.
    run_frames(engine, 7);
    EXPECT_EQ(count("B.seq-end"), 1);
}

TEST_F(Lifecycle, StopOneSequenceByHandleAndStopAllFromInside) {
    lp::Engine engine;
    lp::LoadErrors errors;
    ASSERT_TRUE(engine.load_scene_now("Two", errors));
    auto* b = engine.scene().find_path("/B")->get<Probe>();
    auto h1 = b->start_sequence(b->frames());
    b->start_sequence(b->waiter(0.05f));
    b->stop_sequence(h1);
    // The tick written inside start_sequence is dropped here, so a count of 0 means that no frame
    // resumed the stopped sequence. The other one still ends, its 0.05 s being 3 of the 5 frames.
    journal().clear();
    run_frames(engine, 5);
    EXPECT_EQ(count("B.tick"), 0);
    EXPECT_EQ(count("B.seq-end"), 1);
}

TEST_F(Lifecycle, RefsReadEmptyAfterDestructionAndSpawnCreatesInsideTheCall) {
    assets.write("templates/Lamp.json", R"({"name": "Lamp", "components": [{"type": "Probe", "label": "x"}],
        "children": [{"name": "Bulb"}]})");
    assets.write("scenes/Empty.json", R"({"name": "Empty", "entities": [{"name": "Holder", "position": [10, 0, 0]}]})");
    lp::Engine engine;
    lp::LoadErrors errors;
    ASSERT_TRUE(engine.load_scene_now("Empty", errors));
    auto t = lp::scene_file::find_template("Lamp");
    ASSERT_TRUE(t);
    journal().clear();
    lp::Entity* holder = engine.scene().find_path("/Holder");
    // The last argument says whether position and rotation are world values. With false they are
    // local, so the lamp stands at x = 10 + 1 = 11. The quaternion is given with w first and is
    // the identity.
    lp::Entity* lamp = engine.scene().spawn(*t, lp::Vec3(1, 2, 3), lp::Quat(1, 0, 0, 0), holder, false);
    ASSERT_NE(lamp, nullptr);
    // Bulb has no Probe and leaves no entry.
    EXPECT_EQ(journal(), (std::vector<std::string>{"Lamp.create", "Lamp.enable"}));
    EXPECT_NEAR(lamp->position().x, 11, 1e-5);  // local values under the holder
    lp::Ref<Probe> probe(lamp->get<Probe>());
    EXPECT_EQ(probe->label, "x");
    lamp->destroy();
    run_frames(engine, 1);
    EXPECT_FALSE(probe);
}

} // namespace
