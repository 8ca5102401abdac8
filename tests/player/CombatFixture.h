/*
 * Gives each test its own in-memory store, engine and small scene, with the player, the game, the
 * money label and the HP bar wired together. SetUp ends with one frame, so the components have
 * started before a test body runs. Tests then move time with step() and hand contacts to the
 * player with touch().
 */
#pragma once
// A bare engine with a player (no scene file): enough for the combo, the stats and
// the health rules, stepped frame by frame.
#include "core/GameSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/Progress.h"
#include "platform/store/Store.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "player/KolvekDevKontrol3D.h"

#include <gtest/gtest.h>

#include <memory>

class CombatFixture : public ::testing::Test {
protected:
    void SetUp() override {
        lp::log::set_console(false);
        store = lp::Store::open(":memory:");
        lp::set_progress(store.get());
        engine = std::make_unique<lp::Engine>();
        lp::Entity* gs = engine->scene().create_entity("GameSystem");
        money = gs->add<lp::Label>();
        game = gs->add<GameSystem>();
        game->Teks_Uang = money;
        lp::Entity* bar = engine->scene().create_entity("HPBar");
        slider = bar->add<lp::Slider>();
        bar_label = engine->scene().create_entity("Text", bar)->add<lp::Label>();
        player_entity = engine->scene().create_entity("Player");
        player_entity->set_tag("Player");
        player = player_entity->add<KolvekDevKontrol3D>();
        player->SliderDarah = slider;
        step();
    }
    void TearDown() override {
        // The engine goes first, so its components are gone before the progress store is withdrawn
        // from them.
        engine.reset();
        lp::set_progress(nullptr);
    }
    void step(float seconds = 1.0f / 60, float dt = 1.0f / 60) {
        // The small slack keeps float rounding from adding a frame: step() runs one frame and
        // step(0.2f) runs twelve. A part of a frame is rounded up to a whole one.
        for (float t = 0; t < seconds - 1e-6f; t += dt) engine->frame(dt);
    }
    // Something tagged that touches the player's trigger volume.
    lp::Entity* touch(const std::string& tag, lp::Entity* parent = nullptr) {
        lp::Entity* e = engine->scene().create_entity(tag, parent);
        e->set_tag(tag);
        lp::Contact c;
        c.other = e;
        // The contact is delivered by a direct call, without physics, so its effects can be
        // checked as soon as touch() returns.
        player->on_trigger_enter(c);
        return e;
    }

    // Declared before the engine and therefore destroyed after it.
    std::unique_ptr<lp::Store> store;
    std::unique_ptr<lp::Engine> engine;
    lp::Label* money = nullptr;
    GameSystem* game = nullptr;
    lp::Slider* slider = nullptr;
    lp::Label* bar_label = nullptr;
    lp::Entity* player_entity = nullptr;
    KolvekDevKontrol3D* player = nullptr;
};
