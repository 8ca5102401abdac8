/*
 * Exercises the NavAgent component inside a running engine, from finding a path to moving and
 * turning the entity. The fixture builds a yard from walkable box colliders and rebuilds the
 * navigation mesh before a test adds agents. Tests then set a destination and step the engine at
 * 60 frames a second, reading the outcome from the entity's transform and the agent's remaining
 * distance. Log text is part of what is checked, so the log is cleared where an older message
 * could satisfy a later check.
 */
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavSystem.h"
#include "platform/physics/BoxCollider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

using namespace lp;

namespace {

// A 20 x 20 m yard with a wall across the middle (x -0.5..0.5, z -4..4), made of
// walkable box colliders the way a scene file makes it.
class Agents : public ::testing::Test {
protected:
    void SetUp() override {
        log::set_console(false);
        log::clear();
        dir_ = std::filesystem::temp_directory_path() /
               ("lampion-navagent-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir_);
        // Set before the mesh is built, so that data stored under this directory belongs to one
        // test and TearDown can delete it.
        setenv("XDG_DATA_HOME", dir_.c_str(), 1);
        // Centred at y -0.5 with height 1, so the ground's top is at y = 0, where the wall's base
        // also lies.
        block("Ground", {0, -0.5f, 0}, {20, 1, 20});
        block("Wall", {0, 1, 0}, {1, 2, 8});
        // The rebuild has to follow the blocks, because they are what the mesh is made from.
        ASSERT_TRUE(nav().rebuild());
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    void block(const char* name, Vec3 pos, Vec3 size) {
        Entity* e = engine.scene().create_entity(name);
        e->set_position(pos);
        auto* b = e->add<BoxCollider>();
        b->size = size;
        b->walkable = true;
    }
    NavAgent* agent(Vec3 pos, float stopping = 0.3f) {
        Entity* e = engine.scene().create_entity("Kid");
        e->set_position(pos);
        auto* a = e->add<NavAgent>();
        a->speed = 4;
        a->stopping_distance = stopping;
        return a;
    }
    NavSystem& nav() { return *engine.subsystem<NavSystem>(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(1.0f / 60);
    }

    Engine engine;
    std::filesystem::path dir_;
};

TEST_F(Agents, WalksAroundTheWallAndStopsWithinStoppingDistance) {
    NavAgent* a = agent({-5, 0, 0}, 0.5f);
    ASSERT_TRUE(a->set_destination({5, 0, 0}));
    EXPECT_FALSE(a->path_pending()) << "paths are computed at once";
    // Straight through would be 10 m. By way of the wall's bare corners it is 6.02 + 1 + 6.02,
    // about 13 m.
    EXPECT_GT(a->remaining_distance(), 12.0f) << "around the wall, not through it";

    float widest = 0;
    // The cap of 600 frames, 10 s, ends the loop even if the agent gets stuck; the checks after it
    // then fail.
    for (int i = 0; i < 600 && a->remaining_distance() > a->stopping_distance; ++i) {
        frames(1);
        widest = std::max(widest, std::abs(a->entity().position().z));
    }
    EXPECT_LE(a->remaining_distance(), a->stopping_distance);
    EXPECT_NEAR(a->entity().position().x, 5.0f, 0.6f);
    EXPECT_GT(widest, 4.0f) << "went round the end of the wall";
    EXPECT_GT(a->entity().forward().x, 0.3f) << "turned toward its motion";
}

TEST_F(Agents, OffMeshAndBadDestinationsAreReportedAndIgnored) {
    NavAgent* lost = agent({60, 0, 60});
    EXPECT_FALSE(lost->on_mesh());
    EXPECT_TRUE(log::contains("NavAgent on /Kid is off the navigation mesh"));
    // The destination itself lies in the yard; it is refused because the agent has no place on the
    // mesh to start from.
    EXPECT_FALSE(lost->set_destination({1, 0, 1}));
    frames(10);
    EXPECT_EQ(lost->entity().position(), Vec3(60, 0, 60)) << "stays where it is";
    EXPECT_TRUE(lost->warp({-3, 0, -3}));
    EXPECT_TRUE(lost->on_mesh()) << "warped back onto the mesh";

    NavAgent* a = agent({-5, 0, 0});
    // Both agents' entities are called Kid, so without clearing, the earlier message would satisfy
    // the next log check.
    log::clear();
    EXPECT_FALSE(a->set_destination({NAN, 0, 0}));
    EXPECT_TRUE(log::contains("/Kid"));
    EXPECT_TRUE(a->set_destination({-5, 3, 3})) << "above the mesh: projected down";
    EXPECT_NEAR(a->destination().y, 0.0f, 0.3f);
}

TEST_F(Agents, ATeleportWinsAndTheAgentCarriesOnFromThere) {
    NavAgent* a = agent({-5, 0, 0});
    a->base_offset = 1;
    ASSERT_TRUE(a->set_destination({5, 0, -6}));
    frames(10);
    EXPECT_NEAR(a->entity().position().y, 1.0f, 0.2f) << "stands base_offset above the mesh";
    // The y of 1 matches base_offset, which puts the agent's point on the mesh at height 0.
    a->entity().set_position({6, 1, 6});  // across the wall at once
    frames(1);
    // A stale position kept by the agent would pull the entity back to the near side of the wall
    // within this frame.
    EXPECT_NEAR(a->entity().position().x, 6.0f, 0.2f);
    // The destination set before the teleport still holds: from (6, 6) the agent walks to (5, -6)
    // without a new call.
    for (int i = 0; i < 600 && a->remaining_distance() > a->stopping_distance; ++i) frames(1);
    EXPECT_NEAR(a->entity().position().z, -6.0f, 0.5f);

    // Disabling takes the agent off the mesh, and enabling puts it back where its entity stands,
    // but without the old destination.
    a->set_enabled(false);
    EXPECT_FALSE(a->on_mesh());
    a->set_enabled(true);
    EXPECT_TRUE(a->on_mesh());
    EXPECT_FALSE(a->has_destination()) << "a re-enabled agent starts afresh";
}

} // namespace
