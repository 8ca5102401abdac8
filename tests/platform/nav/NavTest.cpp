/*
 * Tests the navigation mesh, its disk cache and the crowd that moves agents over it, using raw
 * triangles and no engine or scene. Level collects vertices and indices, NavMesh::build turns them
 * into a mesh, and NavCrowd takes that mesh and hands out agent ids used in later calls. The
 * fixture gives each test an empty cache directory before it builds the shared walled yard, so
 * that first build cannot come from the cache. Agents advance only when update() is called, with
 * the time step passed in.
 */
#include "platform/core/Log.h"
#include "platform/nav/NavCache.h"
#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace lp;

namespace {

// Indices are counted from the vertices already present, so shapes can be added one after another
// to the same level.
struct Level {
    std::vector<glm::vec3> verts;
    std::vector<std::uint32_t> tris;

    // Floor at y = 0 from -half to +half, wound to face up (or down when asked).
    void floor(float half, bool upside_down = false) {
        // Taken before the insert, so it is the index of the first new corner.
        const auto b = std::uint32_t(verts.size());
        verts.insert(verts.end(), {{-half, 0, -half}, {half, 0, -half}, {half, 0, half}, {-half, 0, half}});
        if (upside_down) tris.insert(tris.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
        else tris.insert(tris.end(), {b, b + 2, b + 1, b, b + 3, b + 2});
    }
    void block(glm::vec3 lo, glm::vec3 hi) {
        const auto b = std::uint32_t(verts.size());
        // The bits of i choose the corner: bit 0 for x, bit 1 for y, bit 2 for z, with a set bit
        // meaning hi. Corner 5 is binary 101, so it is (hi.x, lo.y, hi.z).
        for (int i = 0; i < 8; ++i) verts.push_back({i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z});
        // The four corners of a face share one bit value: 2, 3, 7 and 6 have bit 1 set and form
        // the top. They are listed around the edge, as the split into two triangles along the
        // first and third corner requires.
        const std::uint32_t faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
        for (const auto& f : faces) tris.insert(tris.end(), {b + f[0], b + f[1], b + f[2], b + f[0], b + f[2], b + f[3]});
    }
};

// A 20 x 20 m yard with a wall across the middle: x -0.5..0.5, z -4..4.
Level walled_yard() {
    Level l;
    l.floor(10);
    l.block({-0.5f, 0, -4}, {0.5f, 2, 4});
    return l;
}

class Nav : public ::testing::Test {
protected:
    void SetUp() override {
        log::set_console(false);
        log::clear();
        dir_ = std::filesystem::temp_directory_path() /
               ("lampion-nav-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Leftovers of an earlier run would turn the first build into a cache hit.
        std::filesystem::remove_all(dir_);
        // Has to come before build(), which both looks for and writes its cache file under this
        // directory.
        setenv("XDG_DATA_HOME", dir_.c_str(), 1);
        Level l = walled_yard();
        ASSERT_TRUE(mesh_.build(l.verts, l.tris));
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path dir_;
    NavMesh mesh_;
};

} // namespace

TEST_F(Nav, BuildsOnceThenLoadsFromTheCache) {
    EXPECT_FALSE(mesh_.loaded_from_cache());
    EXPECT_GT(mesh_.polygon_count(), 0);
    EXPECT_FALSE(mesh_.debug_triangles().empty());

    // A second, equal level shows that the cache goes by the geometry's content and not by the
    // object it came from.
    Level l = walled_yard();
    NavMesh again;
    ASSERT_TRUE(again.build(l.verts, l.tris));
    EXPECT_TRUE(again.loaded_from_cache());
    EXPECT_EQ(again.polygon_count(), mesh_.polygon_count());

    // Other settings are other meshes.
    NavBuildSettings wide;
    // A wider agent changes the resulting mesh, so the settings have to be part of the cache key
    // along with the geometry.
    wide.agent_radius = 1.0f;
    NavMesh fat;
    ASSERT_TRUE(fat.build(l.verts, l.tris, wide));
    EXPECT_FALSE(fat.loaded_from_cache());

    // A damaged cache file is rebuilt, not trusted.
    const auto file = NavCache::path_for(NavCache::hash(l.verts, l.tris, {}));
    ASSERT_TRUE(std::filesystem::exists(file));
    // Cutting off the last 10 bytes leaves a file that exists and begins correctly, so only a
    // check of its completeness can notice the damage.
    std::filesystem::resize_file(file, std::filesystem::file_size(file) - 10);
    NavMesh repaired;
    ASSERT_TRUE(repaired.build(l.verts, l.tris));
    EXPECT_FALSE(repaired.loaded_from_cache());
    EXPECT_TRUE(log::contains("is damaged"));
    EXPECT_EQ(repaired.polygon_count(), mesh_.polygon_count());
}

TEST_F(Nav, FloorsCountWhicheverWayTheyWind) {
    for (bool upside_down : {false, true}) {
        Level l;
        l.floor(5, upside_down);
        NavMesh m;
        ASSERT_TRUE(m.build(l.verts, l.tris)) << upside_down;
        // The query starts half a metre above the floor and must come down onto it; an empty
        // result would mean the floor was not taken as walkable.
        auto p = m.nearest_point({1, 0.5f, 1}, {1, 2, 1});
        ASSERT_TRUE(p) << upside_down;
        EXPECT_NEAR(p->y, 0.0f, 0.25f);
    }
}

TEST_F(Nav, FloorsComeOutAtTheirOwnHeight) {
    // Separate pads at several heights; the mesh should sit on them, not float above.
    const struct {
        float height, tolerance;
    } pads[] = {{0.0f, 0.01f}, {1.0f, 0.01f}, {2.0f, 0.01f}, {0.55f, 0.1f}, {3.33f, 0.1f}};
    Level l;
    for (int i = 0; i < 5; ++i) {
        const auto b = std::uint32_t(l.verts.size());
        // Pads are 5 m wide and start 6 m apart, so a 1 m gap keeps neighbours at different
        // heights separate.
        const float x = i * 6.0f, y = pads[i].height;
        l.verts.insert(l.verts.end(), {{x, y, 0}, {x + 5, y, 0}, {x + 5, y, 5}, {x, y, 5}});
        l.tris.insert(l.tris.end(), {b, b + 2, b + 1, b, b + 3, b + 2});
    }
    NavMesh m;
    ASSERT_TRUE(m.build(l.verts, l.tris));
    for (int i = 0; i < 5; ++i) {
        // Asks from half a metre above the pad's centre: the pad at index 3 spans x 18 to 23, so
        // its centre is 18 + 2.5 = 20.5.
        auto p = m.nearest_point({i * 6.0f + 2.5f, pads[i].height + 0.5f, 2.5f}, {1, 2, 1});
        ASSERT_TRUE(p) << i;
        EXPECT_NEAR(p->y, pads[i].height, pads[i].tolerance) << i;
    }
}

TEST_F(Nav, BadGeometryLeavesNoMeshAndAgentsOffIt) {
    NavMesh m;
    // Three kinds of bad input: no geometry at all, an index of 7 with only three vertices, and a
    // vertex that is not a number.
    EXPECT_FALSE(m.build({}, {}));
    EXPECT_FALSE(m.build({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 7}));
    EXPECT_FALSE(m.build({{0, NAN, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2}));
    EXPECT_FALSE(m.valid());
    NavCrowd crowd(m);
    // An id is still handed out on an invalid mesh, and calls with it must be harmless: the
    // destination is refused and update() leaves the position alone.
    auto id = crowd.add_agent({0, 0, 0});
    EXPECT_FALSE(crowd.on_mesh(id));
    EXPECT_FALSE(crowd.set_destination(id, {1, 0, 1}));
    crowd.update(0.02f);
    EXPECT_EQ(crowd.position(id), glm::vec3(0.0f));
}

TEST_F(Nav, AgentWalksAroundTheWallAndStopsWithinStoppingDistance) {
    NavCrowd crowd(mesh_);
    NavAgentParams p;
    p.stopping_distance = 0.5f;
    auto id = crowd.add_agent({-5, 0, 0}, p);
    ASSERT_TRUE(crowd.on_mesh(id));
    ASSERT_TRUE(crowd.set_destination(id, {5, 0, 0}));
    EXPECT_FALSE(crowd.path_pending(id));
    // Around the wall's end (z = +-4 plus the agent's radius), not through it.
    EXPECT_GT(crowd.remaining_distance(id), 12.5f);
    // The upper bound rules out a needless detour; the direct way past an end of the wall stays
    // below 15 m.
    EXPECT_LT(crowd.remaining_distance(id), 15.0f);

    bool arrived = false;
    // 60 * 20 frames allow 20 s, after which the loop ends and the arrival check fails.
    for (int frame = 0; frame < 60 * 20 && !arrived; ++frame) {
        crowd.update(1.0f / 60.0f);
        const glm::vec3 at = crowd.position(id);
        // Checked in each frame, because looking only at the end point would miss a shortcut
        // through the wall.
        ASSERT_FALSE(std::abs(at.x) < 0.5f && std::abs(at.z) < 4.0f) << "walked through the wall at frame " << frame;
        arrived = crowd.remaining_distance(id) <= crowd.stopping_distance(id);
    }
    ASSERT_TRUE(arrived);
    // Arrival is noticed while the agent may still be moving, so it gets one more second to brake.
    for (int frame = 0; frame < 60; ++frame) crowd.update(1.0f / 60.0f);
    EXPECT_LT(glm::length(crowd.velocity(id)), 0.05f) << "brakes to a halt";
    EXPECT_LT(glm::distance(crowd.position(id), glm::vec3(5, 0, 0)), 0.8f);
    // The extra 0.3 m leaves room for drift after arrival, in line with the 0.8 m allowed from the
    // goal above.
    EXPECT_LE(crowd.remaining_distance(id), 0.5f + 0.3f);
}

TEST_F(Nav, DestinationsAreProjectedOrRefused) {
    NavCrowd crowd(mesh_);
    auto id = crowd.add_agent({-5, 0, 5});
    ASSERT_TRUE(crowd.set_destination(id, {-5, 3, -7})); // above the floor
    EXPECT_NEAR(crowd.destination(id).y, 0.0f, 0.01f);
    EXPECT_NEAR(crowd.destination(id).z, -7.0f, 0.05f);

    // The floor ends at z = 10 and the mesh a little before that, so a goal of 13 is pulled back
    // to about 9.5 instead of being refused.
    ASSERT_TRUE(crowd.set_destination(id, {-5, 0, 13})); // beyond the yard's edge
    EXPECT_NEAR(crowd.destination(id).z, 9.5f, 0.35f) << "the nearest point, inside the eroded edge";
    // Agent and goal share x = -5 with no wall between, so the path is a straight line of about
    // 9.5 - 5 = 4.5 m.
    EXPECT_NEAR(crowd.remaining_distance(id), crowd.destination(id).z - 5.0f, 0.35f);

    // Compared exactly after the refusals, so even a partial write of a bad destination would
    // show.
    const glm::vec3 before = crowd.destination(id);
    EXPECT_FALSE(crowd.set_destination(id, {-5, 0, 40})) << "nothing within the search box";
    EXPECT_FALSE(crowd.set_destination(id, {NAN, 0, 0}));
    EXPECT_FALSE(crowd.set_destination(id, {0, INFINITY, 0}));
    EXPECT_TRUE(log::contains("non-finite destination ignored"));
    EXPECT_EQ(crowd.destination(id), before) << "a refused destination keeps the old one";
}

TEST_F(Nav, AgentOffTheMeshStaysPutUntilWarpedOn) {
    NavCrowd crowd(mesh_);
    auto id = crowd.add_agent({40, 0, 40});
    EXPECT_FALSE(crowd.on_mesh(id));
    EXPECT_TRUE(log::contains("agent at (40, 0, 40) is off the navigation mesh"));
    // The goal is on the mesh; the call fails because the agent is not.
    EXPECT_FALSE(crowd.set_destination(id, {5, 0, 5}));
    crowd.update(0.1f);
    EXPECT_EQ(crowd.position(id), glm::vec3(40, 0, 40));
    EXPECT_EQ(crowd.velocity(id), glm::vec3(0.0f));

    // Warping projects onto the mesh too, so the height of 0.3 ends up as 0, and destinations are
    // accepted from then on.
    EXPECT_TRUE(crowd.warp(id, {5, 0.3f, 5}));
    EXPECT_TRUE(crowd.on_mesh(id));
    EXPECT_NEAR(crowd.position(id).y, 0.0f, 0.01f);
    EXPECT_TRUE(crowd.set_destination(id, {5, 0, -5}));
}

TEST_F(Nav, StopKeepsThePathAndResumeWalksOn) {
    NavCrowd crowd(mesh_);
    // At z = 6 the line from x -5 to 5 passes beyond the wall's end at z = 4, so the 10 m path is
    // straight.
    auto id = crowd.add_agent({-5, 0, 6});
    ASSERT_TRUE(crowd.set_destination(id, {5, 0, 6}));
    for (int i = 0; i < 30; ++i) crowd.update(1.0f / 60.0f);
    EXPECT_GT(glm::length(crowd.velocity(id)), 1.0f);

    crowd.stop(id);
    EXPECT_TRUE(crowd.stopped(id));
    for (int i = 0; i < 60; ++i) crowd.update(1.0f / 60.0f);
    EXPECT_LT(glm::length(crowd.velocity(id)), 0.01f);
    // Measured after a full second of braking; taken at once, the rest of the slide would count as
    // progress. The path is kept, so the distance is not 0.
    const float left = crowd.remaining_distance(id);
    EXPECT_GT(left, 3.0f);
    for (int i = 0; i < 30; ++i) crowd.update(1.0f / 60.0f);
    EXPECT_NEAR(crowd.remaining_distance(id), left, 0.01f);

    // No new destination is given: the kept path is enough, and half a second has to cover more
    // than 1 m of it.
    crowd.resume(id);
    for (int i = 0; i < 30; ++i) crowd.update(1.0f / 60.0f);
    EXPECT_LT(crowd.remaining_distance(id), left - 1.0f);

    crowd.set_speed(id, 0.0f); // a destination at speed 0 is standing
    for (int i = 0; i < 60; ++i) crowd.update(1.0f / 60.0f);
    EXPECT_LT(glm::length(crowd.velocity(id)), 0.01f);

    crowd.remove_agent(id);
    EXPECT_FALSE(crowd.alive(id));
    // Asking about a removed agent gives 0 rather than an old distance.
    EXPECT_EQ(crowd.remaining_distance(id), 0.0f);
}
