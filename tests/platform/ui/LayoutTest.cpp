/*
 * Checks where elements land in screen pixels and which of them a point hits. The tests build
 * elements through the fixture, then either ask one element for its rectangle or build a UiLayout
 * of the whole scene, whose hit finds the topmost node and whose press_target finds the element
 * that handles a press there. Rectangles follow changes as soon as they are asked for again, while
 * a layout has to be built after the scene is set up. Only the screen point test needs a frame
 * first.
 */
#include "UiFixture.h"

#include "platform/ui/GridLayout.h"
#include "platform/ui/ScreenPoint.h"
#include "platform/ui/UiLayout.h"

using lp::UiRect;
using lp::Vec2;

namespace {

// One row of the placement table. The place is in canvas units, the expected rectangle in real
// pixels, so the two differ once the screen is not the reference size.
struct LayoutCase {
    const char* what;
    Vec2 screen;
    Place place;
    UiRect expected; // pixels, origin bottom-left
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LayoutCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.what;
}

class RectLayout : public UiTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(RectLayout, PlacesTheElementOnTheScreen) {
    const LayoutCase& c = GetParam();
    engine.input().set_screen_size(c.screen);
    lp::Entity* e = element("E", nullptr, c.place);
    UiRect r = e->get<lp::RectTransform>()->screen_rect();
    // The tolerance covers float rounding: the 0.333333 anchor gives a height of 239.99976, not
    // 240.
    EXPECT_NEAR(r.min.x, c.expected.min.x, 1e-3) << c.what;
    EXPECT_NEAR(r.min.y, c.expected.min.y, 1e-3) << c.what;
    EXPECT_NEAR(r.size.x, c.expected.size.x, 1e-3) << c.what;
    EXPECT_NEAR(r.size.y, c.expected.size.y, 1e-3) << c.what;
}

// The width and height are the anchor span plus size, and the pivot point sits at the same
// fraction of the span, moved by position. In the top-left case both anchors are at (0, 720), the
// pivot lands on (20, 700) and the 200x50 box below it starts at (20, 650). With a margin,
// 1280x720 plus -40 gives 1240x680 around the centre. A span of 0 plus -50 would be negative and
// is held at 0, which leaves x at 640.
INSTANTIATE_TEST_SUITE_P(
    Cases, RectLayout,
    ::testing::Values(
        LayoutCase{"centred", {1280, 720}, {}, {{590, 310}, {100, 100}}},
        LayoutCase{"offset from the centre", {1280, 720}, {.position = {40, -10}}, {{630, 300}, {100, 100}}},
        LayoutCase{"top-left corner, pivot top-left",
                   {1280, 720},
                   {.anchor_min = {0, 1},
                    .anchor_max = {0, 1},
                    .pivot = {0, 1},
                    .position = {20, -20},
                    .size = {200, 50}},
                   {{20, 650}, {200, 50}}},
        LayoutCase{"bottom-right, pivot bottom-right",
                   {1280, 720},
                   {.anchor_min = {1, 0}, .anchor_max = {1, 0}, .pivot = {1, 0}, .size = {300, 80}},
                   {{980, 0}, {300, 80}}},
        LayoutCase{"stretched with a margin",
                   {1280, 720},
                   {.anchor_min = {0, 0}, .anchor_max = {1, 1}, .size = {-40, -40}},
                   {{20, 20}, {1240, 680}}},
        LayoutCase{"stretched across the bottom third",
                   {1280, 720},
                   {.anchor_min = {0, 0}, .anchor_max = {1, 0.333333f}, .size = {0, 0}},
                   {{0, 0}, {1280, 240}}},
        LayoutCase{"double-size screen doubles everything",
                   {2560, 1440},
                   {.anchor_min = {0, 1},
                    .anchor_max = {0, 1},
                    .pivot = {0, 1},
                    .position = {20, -20},
                    .size = {200, 50}},
                   {{40, 1300}, {400, 100}}},
        LayoutCase{"wide phone keeps height: the centre stays, sizes follow height",
                   {1600, 720},
                   {.size = {100, 100}},
                   {{750, 310}, {100, 100}}},
        LayoutCase{"size below the anchor span never turns inside out",
                   {1280, 720},
                   {.anchor_min = {0.5f, 0.5f}, .anchor_max = {0.5f, 0.5f}, .size = {-50, 20}},
                   {{640, 350}, {0, 20}}}));

TEST_F(UiTest, NestedElementsFollowTheirParentAndItsScale) {
    lp::Entity* panel = element("Panel", nullptr,
                                {.anchor_min = {0, 0},
                                 .anchor_max = {0, 0},
                                 .pivot = {0, 0},
                                 .position = {100, 100},
                                 .size = {400, 200}});
    lp::Entity* child = element(
        "Child", panel, {.anchor_min = {1, 1}, .anchor_max = {1, 1}, .pivot = {1, 1}, .size = {50, 20}});
    lp::Entity* filler = engine.scene().create_entity("Filler", panel); // no rect: covers the parent
    // The child's top-right corner sits on the panel's, at (500, 300), so its 50x20 box starts at
    // (450, 280).
    EXPECT_EQ(child->get<lp::RectTransform>()->screen_rect(), (UiRect{{450, 280}, {50, 20}}));
    EXPECT_EQ(lp::ui::screen_rect_of(*filler), (UiRect{{100, 100}, {400, 200}}));

    // Scaling the panel scales its children around the panel's pivot.
    panel->set_local_scale({0.5f, 0.5f, 1});
    // At half scale the panel keeps its pivot corner at (100, 100) and now ends at (300, 200). The
    // child shrinks to 25x10 and still hangs from that far corner, hence (275, 190).
    EXPECT_EQ(panel->get<lp::RectTransform>()->screen_rect(), (UiRect{{100, 100}, {200, 100}}));
    EXPECT_EQ(child->get<lp::RectTransform>()->screen_rect(), (UiRect{{275, 190}, {25, 10}}));

    // The entity's local position slides the element on top of its anchored position.
    child->set_local_position({0, 700, 0});
    // The local position is scaled by the parent too: 700 * 0.5 = 350 pixels, and 190 + 350 = 540.
    EXPECT_EQ(child->get<lp::RectTransform>()->screen_rect().min, Vec2(275, 540));
}

TEST_F(UiTest, ScreenPointIsTheMiddleOfTheElement) {
    lp::Entity* e = element("E", nullptr,
                            {.anchor_min = {0, 0},
                             .anchor_max = {0, 0},
                             .pivot = {0, 0},
                             .position = {10, 20},
                             .size = {100, 40}});
    frame(); // the UI system installs its screen points when the engine starts
    EXPECT_EQ(lp::ui::screen_point(*e), Vec2(60, 40));
    lp::Entity* loose = engine.scene().create_entity("NotUi");
    // An entity at the scene root without a rectangle gives the middle of the 1280x720 screen.
    EXPECT_EQ(lp::ui::screen_point(*loose), Vec2(640, 360));
}

TEST_F(UiTest, GridArrangesActiveChildrenInOrder) {
    lp::Entity* list = element(
        "List", nullptr, {.anchor_min = {0, 1}, .anchor_max = {0, 1}, .pivot = {0, 1}, .size = {330, 500}});
    auto* grid = list->add<lp::GridLayout>();
    grid->cell_size = {100, 50};
    grid->spacing = {10, 5};
    grid->padding = {0, 10, 0, 0}; // columns 0: as many as fit 330 wide, so 3
    std::vector<lp::Entity*> items;
    for (const char* n : {"A", "B", "C", "D", "E"})
        items.push_back(element(n, list));
    items[1]->set_active(false); // a hidden item gives its cell to the next one

    auto at = [&](int i) { return lp::ui::screen_rect_of(*items[static_cast<std::size_t>(i)]); };
    // Three cells and two gaps take 3 * 100 + 2 * 10 = 320 of the 330; a fourth column would need
    // 430. The first row lies 10 below the top edge, 720 - 10 - 50 = 660, and the next one cell
    // and one gap lower, 660 - 50 - 5 = 605. With B hidden, C and D fill the first row and E opens
    // the second.
    EXPECT_EQ(at(0), (UiRect{{0, 660}, {100, 50}}));
    EXPECT_EQ(at(2), (UiRect{{110, 660}, {100, 50}}));
    EXPECT_EQ(at(3), (UiRect{{220, 660}, {100, 50}}));
    EXPECT_EQ(at(4), (UiRect{{0, 605}, {100, 50}}));

    // The layout pass places them the same way.
    lp::UiLayout layout;
    layout.build(engine.scene(), {1280, 720});
    for (const auto& n : layout.nodes())
        if (n.entity == items[4]) {
            EXPECT_EQ(n.rect, at(4));
        }
}

// The press target and over_ui are kept apart because an element can catch a pointer without
// handling it: over Back there is a hit but no target.
struct HitCase {
    const char* what;
    Vec2 at;
    const char* expected; // press target, nullptr: none
    bool over_ui;
};
void PrintTo(const HitCase& c, std::ostream* os) {
    *os << c.what;
}

// Back (a picture) under a Button with an Icon picture on it; a Label-only Caption over
// the button that lets pointers through; a Popup canvas with a higher sort order and a
// Floor button on a canvas sorted below.
class HitTest : public UiTest, public ::testing::WithParamInterface<HitCase> {
protected:
    void SetUp() override {
        // Back covers (100, 100) to (1180, 620) and Button (540, 310) to (740, 410); the points in
        // the case table are chosen against these edges.
        picture("Back", nullptr, {.anchor_min = {0, 0}, .anchor_max = {1, 1}, .size = {-200, -200}});
        lp::Entity* btn = picture("Button", nullptr, {.size = {200, 100}});
        btn->add<lp::Button>();
        picture("Icon", btn, {.anchor_min = {0, 0}, .anchor_max = {0, 0}, .pivot = {0, 0}, .size = {40, 40}});
        lp::Entity* caption =
            element("Caption", btn, {.anchor_min = {0, 0}, .anchor_max = {1, 1}, .size = {0, 0}});
        caption->add<lp::Label>()->text = "Main";
        // Covers the whole screen, so a hit test that counted inactive entities would find it at
        // (50, 50), where the table expects nothing.
        lp::Entity* hidden = picture("Hidden", nullptr, {.size = {1280, 720}});
        hidden->add<lp::Button>();
        hidden->set_active(false);
        lp::Entity* see_through =
            picture("Glass", nullptr,
                    {.anchor_min = {0, 0}, .anchor_max = {0, 0}, .pivot = {0, 0}, .size = {50, 50}});
        see_through->get<lp::UiImage>()->raycast_target = false;

        lp::Entity* top = engine.scene().create_entity("Top");
        // Popup fills (1130, 570) to (1280, 720) and overlaps a corner of Back, so the point
        // (1150, 600) tells whether the sort order decides.
        top->add<lp::Canvas>()->sort_order = 5;
        lp::Entity* popup = engine.scene().create_entity("Popup", top);
        auto* rt = popup->add<lp::RectTransform>();
        rt->anchor_min = rt->anchor_max = rt->pivot = {1, 1};
        rt->size = {150, 150};
        popup->add<lp::UiImage>();
        popup->add<lp::Button>();

        // Last in the scene but sorted below the others.
        lp::Entity* low = engine.scene().create_entity("Low");
        // The fixture's canvas keeps its default order, which lies between -5 and 5. Floor covers
        // (1000, 0) to (1280, 200), partly under Back.
        low->add<lp::Canvas>()->sort_order = -5;
        lp::Entity* floor = engine.scene().create_entity("Floor", low);
        auto* frt = floor->add<lp::RectTransform>();
        frt->anchor_min = frt->anchor_max = frt->pivot = {1, 0};
        frt->size = {280, 200};
        floor->add<lp::Button>(); // no picture: a handler's rectangle catches by itself
    }
};

TEST_P(HitTest, FindsTheTopMostElement) {
    const HitCase& c = GetParam();
    lp::UiLayout layout;
    layout.build(engine.scene(), {1280, 720});
    const lp::UiNode* hit = layout.hit(c.at);
    // The hit may be null here, and then there is no target either. Otherwise the search climbs
    // from the hit node to the nearest handler: Icon has none, so its press goes to Button.
    lp::Entity* target = layout.press_target(hit);
    EXPECT_EQ(hit != nullptr, c.over_ui) << c.what;
    if (c.expected) {
        ASSERT_TRUE(target) << c.what;
        EXPECT_EQ(target->name(), c.expected) << c.what;
    } else {
        EXPECT_EQ(target, nullptr) << c.what;
    }
}

// A rectangle owns its left edge but not its right one: Button ends at 540 + 200 = 740, so a point
// at x = 740 falls to Back underneath.
INSTANTIATE_TEST_SUITE_P(
    Cases, HitTest,
    ::testing::Values(HitCase{"middle of the button, through its caption", {640, 360}, "Button", true},
                      HitCase{"its icon bubbles up to the button", {545, 315}, "Button", true},
                      HitCase{"the background catches but handles nothing", {300, 300}, nullptr, true},
                      HitCase{"the far edge belongs to the next element", {740, 360}, nullptr, true},
                      HitCase{"outside everything", {50, 50}, nullptr, false},
                      HitCase{"a picture that is no raycast target", {10, 10}, nullptr, false},
                      HitCase{"the popup canvas sorts above", {1150, 600}, "Popup", true},
                      HitCase{"a lower canvas stays below though later", {1100, 150}, nullptr, true},
                      HitCase{"a lower canvas where nothing covers it", {1250, 50}, "Floor", true}));

TEST_F(UiTest, ClippingParentsCutTheirChildren) {
    lp::Entity* window = element("Window", nullptr, {.size = {100, 100}});
    window->get<lp::RectTransform>()->clip = true;
    lp::Entity* wide = picture("Wide", window, {.size = {400, 50}});
    wide->add<lp::Button>();
    lp::UiLayout layout;
    layout.build(engine.scene(), {1280, 720});
    // Window spans x 590 to 690 and Wide 440 to 840. The first point is inside both, the second
    // only inside Wide, where the clip leaves nothing to hit.
    EXPECT_NE(layout.press_target(layout.hit({640, 360})), nullptr);
    EXPECT_EQ(layout.hit({780, 360}), nullptr); // inside Wide, outside the window
}

} // namespace
