/*
 * Creates a fresh engine for each test and puts the canvas into its scene in the constructor, so a
 * derived SetUp can add elements at once. New elements hang from the canvas when no parent is
 * given. The pointer helpers queue one input and then run one frame, so its effects can be checked
 * as soon as they return.
 */
#pragma once
// A headless engine with one canvas at the reference size, and helpers that build
// elements in code and press them with real (hit-tested) pointers.
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

// The defaults give a 100x100 box centred on its parent. Tests set members with designated
// initialisers, which C++ accepts only in the order declared here.
struct Place {
    lp::Vec2 anchor_min{0.5f}, anchor_max{0.5f}, pivot{0.5f}, position{0}, size{100};
};

class UiTest : public ::testing::Test {
protected:
    UiTest() {
        lp::log::set_console(false);
        canvas = engine.scene().create_entity("Canvas");
        canvas->add<lp::Canvas>();
    }

    lp::Entity* element(const char* name, lp::Entity* parent, const Place& p = {}) {
        lp::Entity* e = engine.scene().create_entity(name, parent ? parent : canvas);
        auto* rt = e->add<lp::RectTransform>();
        rt->anchor_min = p.anchor_min;
        rt->anchor_max = p.anchor_max;
        rt->pivot = p.pivot;
        rt->anchored_position = p.position;
        rt->size = p.size;
        return e;
    }
    lp::Entity* picture(const char* name, lp::Entity* parent, const Place& p = {}) {
        lp::Entity* e = element(name, parent, p);
        e->add<lp::UiImage>();
        return e;
    }

    void frame() { engine.frame(1.0f / 60); }
    void down(int id, lp::Vec2 at) {
        engine.input().pointer_down(id, at);
        frame();
    }
    void move(int id, lp::Vec2 to) {
        engine.input().pointer_move(id, to);
        frame();
    }
    void up(int id, lp::Vec2 at) {
        engine.input().pointer_up(id, at);
        frame();
    }
    // Takes two frames, so the press has been handled before the release comes in.
    void tap(int id, lp::Vec2 at) {
        down(id, at);
        up(id, at);
    }

    lp::Engine engine;
    lp::Entity* canvas = nullptr;
};
