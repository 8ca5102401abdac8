/*
 * Builds a fresh engine with a navigation mesh and one enemy before a test, and gives the test
 * helpers to add a player and to advance time in steps of 1/60 s. A derived fixture has to call
 * this SetUp first, since root, dmg and the other pointers are null until then. Saved data is
 * pointed at a temporary directory that is deleted before and after the test.
 */
#pragma once
// A small yard for one enemy: a walkable floor tagged as ground, the enemy with its
// agent, body and sensor, its hit receiver as a child, and a target to fight.
#include "enemies/En_Dmg_Control.h"
#include "enemies/En_Musuh_Movement.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/DetectionSensor.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

class EnemyYard : public ::testing::Test {
protected:
    void SetUp() override {
        lp::log::set_console(false);
        lp::log::clear();
        dir_ = std::filesystem::temp_directory_path() /
               ("lampion-enemies-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what a run that ended before TearDown may have left behind.
        std::filesystem::remove_all(dir_);
        // The engine member is already constructed here, so the new path reaches just the lookups
        // made from now on.
        setenv("XDG_DATA_HOME", dir_.c_str(), 1);
        lp::Entity* floor = scene().create_entity("Floor");
        floor->set_tag("Ground");
        // The box is 1 high and centred at y -0.5, so its top lies at y 0, where the enemy stands.
        floor->set_position({0, -0.5f, 0});
        auto* box = floor->add<lp::BoxCollider>();
        box->size = {60, 1, 60};
        box->walkable = true;
        // The floor must exist before the mesh is built, and the mesh before an agent uses it. A
        // failed build ends SetUp, and the test body is then not run.
        ASSERT_TRUE(engine.subsystem<lp::NavSystem>()->rebuild());

        root = scene().create_entity("Musuh");
        root->set_position({0, 0, 0});
        nav = root->add<lp::NavAgent>();
        nav->stopping_distance = 0.3f;
        sensor = root->add<lp::DetectionSensor>();
        sensor->range = 10;
        sensor->tags = {"Player"};
        brain = root->add<En_Musuh_Movement>();
        brain->Nav = nav;
        brain->SensorCheckKarakter = sensor;
        brain->_StateRange = {2, 5, 9};
        // Both sets of offsets hold the same distances, 4, 2 and 1, so a test need not care which
        // set applies.
        brain->OffsetChase_Chasing = 4;
        brain->OffsetChaseStop_Chasing = 2;
        brain->OffsetWalkBack_Chasing = 1;
        brain->OffsetChase = 4;
        brain->OffsetChaseStop = 2;
        brain->OffsetWalkBack = 1;

        // The receiver is a child of the enemy, so its death has a parent to remove.
        lp::Entity* receiver = scene().create_entity("Badan", root);
        dmg = receiver->add<En_Dmg_Control>();
        dmg->MaxHP = 100;
        dmg->Darah = 100;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    lp::Scene& scene() { return engine.scene(); }
    // The tag is the one the sensor looks for.
    lp::Entity* player_at(lp::Vec3 p) {
        lp::Entity* e = scene().create_entity("Player");
        e->set_tag("Player");
        e->set_position(p);
        e->add<lp::SphereCollider>()->radius = 0.4f;
        return e;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(1.0f / 60);
    }
    // Rounds to the nearest frame, because a float product can fall just short: 1.55 s gives 93
    // frames, not 92.
    void seconds(float s) { frames(static_cast<int>(s * 60 + 0.5f)); }

    lp::Engine engine;
    // These pointers do not own anything. The engine's scene does, and they dangle once the enemy
    // has been destroyed.
    lp::Entity* root = nullptr;
    lp::NavAgent* nav = nullptr;
    lp::DetectionSensor* sensor = nullptr;
    En_Musuh_Movement* brain = nullptr;
    En_Dmg_Control* dmg = nullptr;
    std::filesystem::path dir_;
};
