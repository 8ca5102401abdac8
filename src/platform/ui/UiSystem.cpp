/*
 * Turns the frame's pointers into down, drag, up and click calls on UI behaviours, and its typing
 * into edits of the focused field. before_frame drives this: it marks the layout stale, drops
 * finished presses, then handles press, drag and release for each pointer in that order, and
 * typing last. A press is stored under its pointer id with the element it landed on, and later
 * calls go to that element. Hit tests share one layout, built when first needed in a frame and
 * again after an up call.
 */
#include "platform/ui/UiSystem.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenPoint.h"
#include "platform/ui/TextInput.h"

#include <algorithm>

namespace lp {
namespace {

ui::TextFocusFn& focus_fn() {
    static ui::TextFocusFn f = nullptr;
    return f;
}

// Where scripts press an element: the middle of its rectangle (the screen's middle
// for an element on no canvas).
Vec2 element_point(const Entity& e) {
    if (!e.get_in_parents<Canvas>())
        return Engine::exists() ? Engine::current().input().screen_size() * 0.5f : Vec2(640, 360);
    return ui::screen_rect_of(e).center();
}

using Hook = void (Behaviour::*)(const PointerEvent&);

// A hook may destroy the entity or change its components, so keep, the size and the component are
// read anew on every turn. Components switched off by an earlier hook are skipped.
void deliver(Entity* e, Hook hook, const PointerEvent& ev) {
    if (!e) return;
    Ref<Entity> keep(e);
    for (std::size_t i = 0; keep && i < e->components().size(); ++i) {
        Behaviour* b = e->components()[i].get();
        if (b->is_active_and_enabled()) (b->*hook)(ev);
    }
}

} // namespace

// Must run before before_frame and fresh_layout, which use engine_ without a null check.
void UiSystem::on_engine_start(Engine& engine) {
    engine_ = &engine;
    ui::set_screen_point_fn(&element_point);
}

// Layout nodes hold raw entity pointers, so they are dropped with the scene. Focus is cleared here
// without a blur call.
void UiSystem::on_scene_unloading(Scene&) {
    presses_.clear();
    focused_.reset();
    layout_ = UiLayout{};
}

// The pointer found is good only until presses_ next changes, so before_frame looks it up again
// after calling hooks.
UiSystem::Press* UiSystem::find(int id) {
    for (auto& p : presses_)
        if (p.id == id) return &p;
    return nullptr;
}

const UiLayout& UiSystem::fresh_layout() {
    if (!layout_fresh_) {
        layout_.build(engine_->scene(), engine_->input().screen_size());
        layout_fresh_ = true;
    }
    return layout_;
}

void UiSystem::press(const Pointer& p) {
    Press pr;
    pr.id = p.id;
    if (p.scripted) {
        pr.over_ui = true; // the script delivers to its element itself
    } else {
        const UiLayout& l = fresh_layout();
        const UiNode* hit = l.hit(p.position);
        pr.over_ui = hit != nullptr;
        pr.target = l.press_target(hit);
    }
    // Blurring comes before the down call, so focus that a down hook gives to a field is not taken
    // away again. A press on empty space blurs too, since its target is null.
    if (TextInput* f = focused_.get(); f && !p.scripted && pr.target.get() != f->entity_ptr()) f->blur();
    if (Press* old = find(p.id))
        *old = pr;
    else
        presses_.push_back(pr);
    if (Entity* t = pr.target.get()) deliver(t, &Behaviour::on_pointer_down, {p.id, p.position, Vec2(0), 0});
}

void UiSystem::release(const Pointer& p, Press& pr) {
    // Marked, not erased, so pointer_over_ui still answers true for the rest of the frame in which
    // a UI press ends.
    pr.released = true;
    Entity* t = pr.target.get();
    if (!t) return;
    PointerEvent ev{p.id, p.position, p.delta, 0};
    deliver(t, &Behaviour::on_pointer_up, ev);
    // A click needs the release over the element that was pressed, still there and on.
    layout_fresh_ = false; // the up call may have moved or hidden things
    const UiLayout& l = fresh_layout();
    if (pr.target.get() && t->active_in_hierarchy() && l.press_target(l.hit(p.position)) == t)
        deliver(t, &Behaviour::on_pointer_click, ev);
}

void UiSystem::before_frame(const Time&) {
    layout_fresh_ = false;
    Input& in = engine_->input();
    // Presses let go in an earlier frame, or whose pointer is gone, are over.
    presses_.erase(std::remove_if(presses_.begin(), presses_.end(),
                                  [&](const Press& pr) { return pr.released || !in.find_pointer(pr.id); }),
                   presses_.end());
    // A tap that starts and ends within one frame has both flags set and gets down, up and click
    // in a single turn.
    for (const Pointer& p : in.pointers()) {
        if (p.pressed_this_frame) press(p);
        Press* pr = find(p.id);
        if (!pr) continue;
        // The target is the one stored at the press, so drags keep reaching it after the finger
        // has slid off.
        if (!p.scripted && !p.pressed_this_frame && p.delta != Vec2(0))
            if (Entity* t = pr->target.get())
                deliver(t, &Behaviour::on_pointer_drag, {p.id, p.position, p.delta, 0});
        pr = find(p.id); // a handler may have pressed or cleared things meanwhile
        if (pr && p.released_this_frame) {
            if (p.scripted)
                pr->released = true;
            else
                release(p, *pr);
        }
    }
    if (TextInput* f = focused_.get()) {
        if (!f->is_active_and_enabled())
            f->blur();
        else
            for (const TextEdit& edit : in.text_edits())
                f->apply(edit);
    }
}

bool UiSystem::pointer_over_ui(int id) const {
    for (const auto& p : presses_)
        if (p.id == id) return p.over_ui;
    return false;
}

void UiSystem::set_focus(TextInput* field, bool on) {
    if (on) {
        // The old field is blurred while focused_ still names it. Turning focus off clears
        // focused_ only for the field that holds it, so a late call from another field changes
        // nothing.
        if (TextInput* old = focused_.get(); old && old != field) old->blur();
        focused_ = field;
    } else if (focused_.get() == field) {
        focused_.reset();
    }
    if (focus_fn())
        focus_fn()(on, field->entity().get<RectTransform>() ? ui::screen_rect_of(field->entity()) : UiRect{});
}

namespace ui {

bool pointer_over_ui(int id) {
    if (!Engine::exists()) return false;
    auto* s = Engine::current().subsystem<UiSystem>();
    return s && s->pointer_over_ui(id);
}

Entity* press_target_at(Vec2 p) {
    if (!Engine::exists()) return nullptr;
    // A layout of its own leaves the system's cached one untouched, at the cost of a full pass per
    // call.
    UiLayout l;
    l.build(Engine::current().scene(), Engine::current().input().screen_size());
    return l.press_target(l.hit(p));
}

void set_text_focus_fn(TextFocusFn fn) {
    focus_fn() = fn;
}

void focus_changed(TextInput* field, bool focused) {
    if (!Engine::exists()) return;
    if (auto* s = Engine::current().subsystem<UiSystem>()) s->set_focus(field, focused);
}

} // namespace ui
} // namespace lp

LP_SUBSYSTEM(lp::UiSystem);
