/*
 * Works out where UI elements sit on the screen, what is drawn there and what a pointer hits.
 * build walks each root canvas depth first, turns parent frames into child frames and stores one
 * node per element, parents before children. draw_list reads the nodes forwards, so later ones are
 * painted on top, and hit reads them backwards, so the topmost wins. Both rely on the last build
 * and on its pointers into the scene, so build must run again once elements change or go.
 * screen_rect_of follows one element's parents instead and needs no nodes.
 */
#include "platform/ui/UiLayout.h"

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/TextMeasure.h"

#include <algorithm>
#include <cmath>
#include <typeindex>
#include <unordered_map>

namespace lp {
namespace ui_detail {

// An element's own coordinate frame: screen = origin + scale * local, and its
// rectangle in local units (the pivot at local zero).
struct Frame {
    Vec2 origin{0};
    Vec2 scale{1};
    // With the pivot at 0.5 and a size of 100 this is -50.
    Vec2 local_min{0};
    Vec2 local_size{0};

    UiRect screen() const {
        Vec2 a = origin + scale * local_min, b = origin + scale * (local_min + local_size);
        // A negative scale swaps the two corners; min and abs put the rectangle the right way
        // round.
        return {glm::min(a, b), glm::abs(b - a)};
    }
};

// What an element hands down to its children.
struct Inherit {
    // In screen pixels, already cut down by the clipping elements above.
    UiRect clip;
    float alpha = 1;
    bool interactable = true;
    bool blocks = true; // pointers may stop in this branch
    bool root = true;   // the canvas itself: it covers the screen
};

} // namespace ui_detail

namespace {

using ui_detail::Frame;
using ui_detail::Inherit;

// What the layout needs to know of a behaviour's class, worked out once per class
// (a cast per component per frame costs more than the whole layout).
enum class Part { other, rect, image, label, button, group, grid };

Part part_of(const ClassInfo* cls) {
    // Keyed by address and never emptied, so a ClassInfo must stay where it is once it has been
    // seen here.
    static std::unordered_map<const ClassInfo*, Part> known;
    if (!cls) return Part::other;
    auto [it, fresh] = known.try_emplace(cls, Part::other);
    if (fresh) {
        auto is = [&](std::type_index t) { return cls->is_a(reflect::find_class(t)); };
        // Derived classes count too, so a text field is found as a label here and told apart
        // later, in emit. The first match decides.
        if (is(typeid(RectTransform)))
            it->second = Part::rect;
        else if (is(typeid(UiImage)))
            it->second = Part::image;
        else if (is(typeid(Label)))
            it->second = Part::label;
        else if (is(typeid(Button)))
            it->second = Part::button;
        else if (is(typeid(CanvasGroup)))
            it->second = Part::group;
        else if (is(typeid(GridLayout)))
            it->second = Part::grid;
    }
    return it->second;
}

Vec2 current_screen() {
    return Engine::exists() ? Engine::current().input().screen_size() : Vec2(1280, 720);
}

const GridLayout* enabled_grid(const Entity* e) {
    if (!e) return nullptr;
    for (const auto& c : e->components())
        if (c->is_active_and_enabled())
            if (auto* g = dynamic_cast<const GridLayout*>(c.get())) return g;
    return nullptr;
}

bool handles_pointer(const Entity& e) {
    for (const auto& c : e.components())
        if (c->is_active_and_enabled() && c->class_info() && (c->class_info()->hooks & hook_pointer))
            return true;
    return false;
}

Frame canvas_frame(const Canvas& c, Vec2 screen) {
    float k = c.scale_factor(screen);
    // The size is in canvas units, so the scale brings it back to the full screen: 1920 pixels at
    // a factor of 1.5 are 1280 units.
    return {Vec2(0), Vec2(k), Vec2(0), screen / k};
}

// Where a child goes inside its parent's frame: by its parent's grid (the n-th active
// child), by its own RectTransform, or over the whole parent.
Frame place(const Entity& e, const RectTransform* rt, const Frame& parent, const GridLayout* grid,
            int grid_index) {
    Vec2 pivot{0}, pivot_at{0}, size{0};
    if (grid && grid_index >= 0) {
        // The cell sets both place and size; of the RectTransform only the pivot is used, as the
        // point that scaling works around.
        Vec2 cell_min;
        grid->cell(grid_index, parent.local_min, parent.local_size, cell_min);
        size = grid->cell_size;
        pivot = rt ? rt->pivot : Vec2(0);
        pivot_at = cell_min + pivot * size;
    } else if (rt) {
        // Parent from 0 to 400, anchors 0.25 and 0.75, size 20, pivot 0.5 and no offset: lo is
        // 100, hi 300, the size 220 and the pivot at 200, so the element spans 90 to 310.
        Vec2 lo = parent.local_min + parent.local_size * rt->anchor_min;
        Vec2 hi = parent.local_min + parent.local_size * rt->anchor_max;
        // A negative `size` makes a stretched element smaller than its anchor box, but not smaller
        // than nothing.
        size = glm::max(hi - lo + rt->size, Vec2(0));
        pivot = rt->pivot;
        pivot_at = lo + (hi - lo) * rt->pivot + rt->anchored_position;
    } else {
        // Without a RectTransform or a cell, the entity's own position and scale are not applied.
        return parent;
    }
    pivot_at += Vec2(e.local_position());
    Frame f;
    // The offset is in the parent's units, so only the parent's scale applies to it. The element's
    // own scale works outwards from the pivot, whose screen point stays put.
    f.origin = parent.origin + parent.scale * pivot_at;
    f.scale = parent.scale * Vec2(e.local_scale());
    f.local_min = -pivot * size;
    f.local_size = size;
    return f;
}

// Grid cells go to the children that are switched on and staying.
bool takes_cell(const Entity* c) {
    // grid_index_of and walk share this test; if they counted differently, screen_rect_of would
    // disagree with the laid-out rectangle.
    return c->active_self() && !c->pending_destroy();
}

int grid_index_of(const Entity& e) {
    const Entity* p = e.parent();
    if (!p || !enabled_grid(p)) return -1;
    int n = 0;
    for (const Entity* c : p->children()) {
        // Compared before e itself is counted, so a switched-off element gets the cell it would
        // have if it were on.
        if (c == &e) return n;
        if (takes_cell(c)) ++n;
    }
    return n;
}

// Indices from the scene root down, for ordering canvases of equal sort order.
std::vector<std::size_t> scene_order(const Scene& scene, const Entity* e) {
    std::vector<std::size_t> key;
    for (; e; e = e->parent()) {
        const auto& sibs = e->parent() ? e->parent()->children() : scene.roots();
        key.push_back(static_cast<std::size_t>(std::find(sibs.begin(), sibs.end(), e) - sibs.begin()));
    }
    // Collected from the element up, but compared from the root down: {2} comes before {2, 0}, and
    // that before {3}.
    std::reverse(key.begin(), key.end());
    return key;
}

UiAlign align_of(const std::string& s) {
    if (s == "center" || s == "centre" || s == "middle") return UiAlign::center;
    if (s == "right") return UiAlign::right;
    // An empty or unknown word means left, as it means middle in valign_of.
    return UiAlign::left;
}

UiVAlign valign_of(const std::string& s) {
    if (s == "top") return UiVAlign::top;
    if (s == "bottom") return UiVAlign::bottom;
    return UiVAlign::middle;
}

Color times(Color c, Color t, float alpha) {
    return {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a * alpha};
}

} // namespace

namespace ui {

std::vector<Canvas*> root_canvases(const Scene& scene) {
    std::vector<std::pair<std::vector<std::size_t>, Canvas*>> found;
    for (Canvas* c : Canvas::live()) {
        Entity& e = c->entity();
        if (e.scene() != &scene || !c->is_active_and_enabled() || e.pending_destroy()) continue;
        // A canvas inside another is reached by the outer one's walk; listing it here would lay it
        // out twice.
        if (e.parent() && e.parent()->get_in_parents<Canvas>()) continue;
        found.emplace_back(scene_order(scene, &e), c);
    }
    // Equal sort orders fall back to the place in the scene, so the result does not depend on the
    // order of Canvas::live().
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        if (a.second->sort_order != b.second->sort_order) return a.second->sort_order < b.second->sort_order;
        return a.first < b.first;
    });
    std::vector<Canvas*> out;
    for (auto& f : found)
        out.push_back(f.second);
    return out;
}

UiRect screen_rect_of(const Entity& e) {
    std::vector<const Entity*> chain;
    const Canvas* root = nullptr;
    std::size_t root_at = 0;
    for (const Entity* p = &e; p; p = p->parent()) {
        chain.push_back(p);
        // No break on a match: the climb goes on, so the outermost canvas is the one kept, as in
        // root_canvases.
        if (auto* c = p->get<Canvas>()) {
            root = c;
            root_at = chain.size() - 1;
        }
    }
    if (!root) return {};
    Frame f = canvas_frame(*root, current_screen());
    // Runs from just below the canvas down to the element. For the canvas's own entity root_at is
    // 0, the loop does nothing and the result is the whole screen.
    for (std::size_t i = root_at; i-- > 0;) {
        const Entity* x = chain[i];
        f = place(*x, x->get<RectTransform>(), f, enabled_grid(x->parent()), grid_index_of(*x));
    }
    return f.screen();
}

UiDrawList build_draw_list(Scene& scene) {
    UiDrawList out;
    build_draw_list(scene, out);
    return out;
}

void build_draw_list(Scene& scene, UiDrawList& out) {
    static UiLayout layout; // main thread only; keeps its node memory between frames
    layout.build(scene, current_screen());
    layout.draw_list(out);
}

} // namespace ui

void UiLayout::build(const Scene& scene, Vec2 screen) {
    screen_ = screen;
    // Node pointers returned by an earlier hit are no longer valid after this.
    nodes_.clear();
    for (Canvas* c : ui::root_canvases(scene)) {
        Inherit top;
        top.clip = {Vec2(0), screen};
        // The canvas's frame is passed ready-made; `root` in Inherit keeps walk from placing it a
        // second time.
        walk(&c->entity(), canvas_frame(*c, screen), top, -1, nullptr);
    }
}

void UiLayout::walk(Entity* e, const Frame& parent_frame, const Inherit& in, int grid_index,
                    const GridLayout* grid) {
    UiNode n;
    n.entity = e;
    n.clip = in.clip;
    n.alpha = in.alpha;
    n.interactable = in.interactable;
    bool blocks = in.blocks;
    const GridLayout* own_grid = nullptr;
    RectTransform* rt = nullptr;
    for (const auto& c : e->components()) {
        Behaviour* b = c.get();
        const ClassInfo* cls = b->class_info();
        Part part = part_of(cls);
        if (part == Part::rect) rt = static_cast<RectTransform*>(b); // geometry holds even when switched off
        // From here on a switched-off component has no effect: a disabled group does not fade its
        // branch, a disabled grid does not arrange it.
        if (!b->is_active_and_enabled()) continue;
        // There is one slot for each kind, so of several enabled components of a kind the last is
        // used.
        switch (part) {
        case Part::image:
            n.image = static_cast<UiImage*>(b);
            break;
        case Part::label:
            n.label = static_cast<Label*>(b);
            break;
        case Part::button:
            n.button = static_cast<Button*>(b);
            break;
        case Part::group: {
            auto* g = static_cast<CanvasGroup*>(b);
            // Alpha multiplies down the tree, so 0.5 inside 0.5 draws at 0.25. The two flags can
            // only be turned off on the way down; a child group cannot turn them on again.
            n.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
            n.interactable = n.interactable && g->interactable;
            blocks = blocks && g->blocks_pointer;
            break;
        }
        case Part::grid:
            own_grid = static_cast<GridLayout*>(b);
            break;
        default:
            break;
        }
        // Asked of each enabled component, whatever its part, so a plain script with pointer hooks
        // can make an element catch the pointer without a picture or label.
        if (cls && (cls->hooks & hook_pointer)) n.handles_pointer = true;
    }
    Frame f = in.root ? parent_frame : place(*e, rt, parent_frame, grid, grid_index);
    n.rect = f.screen();
    // A text has one font size, so it follows the vertical scale; abs keeps it positive when the
    // element is flipped.
    n.text_scale = std::abs(f.scale.y);
    // Only elements reached by the walk get a new rectangle; one under a switched-off parent keeps
    // its last.
    if (rt) rt->set_laid_out_rect(n.rect);
    bool shows_target = (n.image && n.image->raycast_target) || (n.label && n.label->raycast_target);
    n.catches_pointer = blocks && (shows_target || n.handles_pointer) && !n.rect.empty();
    // Stored before the children are walked, which is what puts a parent beneath them.
    nodes_.push_back(n);

    Inherit down;
    // The element's own `clip` holds for its children only; it is itself still cut by what it
    // inherited. Nested clips narrow each other.
    down.clip = rt && rt->clip ? n.clip.intersect(n.rect) : n.clip;
    down.alpha = n.alpha;
    down.interactable = n.interactable;
    down.blocks = blocks;
    down.root = false;
    int index = 0;
    for (Entity* child : e->children()) {
        // Skipped before the index moves on, so a grid closes the gap: with the second of three
        // children off, the third takes cell 1.
        if (!takes_cell(child)) continue;
        walk(child, f, down, own_grid ? index++ : -1, own_grid);
    }
}

const UiNode* UiLayout::hit(Vec2 p) const {
    // The clip is tested as well as the rectangle, so the part of an element that a clipping
    // parent hides cannot be hit.
    for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it)
        if (it->catches_pointer && it->rect.contains(p) && it->clip.contains(p)) return &*it;
    return nullptr;
}

Entity* UiLayout::press_target(const UiNode* hit) const {
    // A hit element that is not interactable ends the search here; the press is not passed up to a
    // handler above it.
    if (!hit || !hit->interactable) return nullptr;
    for (Entity* e = hit->entity; e; e = e->parent()) {
        // The topmost hit may be a picture or label inside the element that handles presses, so
        // climb to it. The canvas's own entity is asked before the climb stops there.
        if (handles_pointer(*e)) return e;
        if (e->get<Canvas>()) break; // presses never leave the canvas
    }
    return nullptr;
}

UiDrawList UiLayout::draw_list() const {
    UiDrawList out;
    draw_list(out);
    return out;
}

void UiLayout::draw_list(UiDrawList& out) const {
    out.screen_size = screen_;
    out.items.clear();
    // Room for an image and a text per node; a fade or a caret can add more, and the vector then
    // grows.
    out.items.reserve(nodes_.size() * 2);
    for (const UiNode& n : nodes_)
        emit(n, out);
}

void UiLayout::emit(const UiNode& n, UiDrawList& out) const {
    if (n.rect.empty() || n.clip.empty()) return;
    if (n.image) {
        Color tint{1, 1, 1, 1};
        // The button's state is read at drawing time and tints only the image on its own entity.
        // Disabled wins over pressed.
        if (n.button && n.button->is_active_and_enabled()) {
            if (!n.button->interactable || !n.interactable)
                tint = n.button->disabled_tint;
            else if (n.button->pressed)
                tint = n.button->pressed_tint;
        }
        UiDrawItem item;
        item.kind = UiDrawItem::Kind::image;
        item.rect = n.rect;
        item.clip = n.clip;
        item.entity = n.entity;
        item.color = times(n.image->color, tint, n.alpha);
        item.fill = n.image->fill_method;
        item.fill_amount = std::clamp(n.image->fill_amount, 0.0f, 1.0f);
        item.fill_from_end = n.image->fill_from_end;
        item.preserve_aspect = n.image->preserve_aspect;
        if (n.image->fading()) {
            // The old picture underneath at full strength, the new one fading in on top.
            item.sprite = n.image->fade_from();
            // Copied, not moved, because the same item is used again for the new sprite.
            if (item.color.a > 0) out.items.push_back(item);
            // With an alpha of 0.8 and a quarter of the fade done, the old picture is drawn at 0.8
            // and the new one over it at 0.2.
            item.color.a *= n.image->fade_progress();
        }
        item.sprite = n.image->sprite;
        if (item.color.a > 0) out.items.push_back(std::move(item));
    }
    if (n.label) {
        const auto* input = dynamic_cast<const TextInput*>(n.label);
        UiDrawItem item;
        item.kind = UiDrawItem::Kind::text;
        item.rect = n.rect;
        item.clip = n.clip;
        item.entity = n.entity;
        // The label's size is in the element's units; the scale turns it into pixels.
        item.font_size = n.label->font_size * n.text_scale;
        item.align = align_of(n.label->align);
        item.valign = valign_of(n.label->valign);
        item.wrap = n.label->wrap && !input;
        Color base = times(n.label->color, {1, 1, 1, 1}, n.alpha);
        // The placeholder goes in as a run because it has its own colour and is never bold. A
        // field's typed text is not parsed even with `rich` set, so tags a player types stay
        // visible.
        if (input && input->text.empty()) {
            item.runs = {{input->placeholder, times(input->placeholder_color, {1, 1, 1, 1}, n.alpha), false}};
        } else if (n.label->rich && !input) {
            item.runs = ui::parse_rich_text(n.label->text, base, n.label->bold); // our own texts only
        }
        item.color = base;
        item.bold = n.label->bold;
        // With runs, the plain text is put together from their pieces and so contains none of the
        // tags that were understood.
        if (item.runs.empty())
            item.text = n.label->text; // shown as it is, never as markup
        else
            for (const auto& r : item.runs)
                item.text += r.text;
        // On for the first half of each second of unscaled time, so it blinks while the game is
        // paused too.
        bool caret = input && input->focused() && Engine::exists() &&
                     std::fmod(Engine::current().time().unscaled_time, 1.0) < 0.5;
        UiRect caret_rect;
        if (caret) {
            // Measures the typed text, not item.text, which holds the placeholder while the field
            // is empty; the caret then stands where typing will begin.
            float w = ui::measure_text(input->text, item.font_size, input->bold).x;
            // The caret goes to the end of the text. Right-aligned text ends at the edge whatever
            // its width; centred text 60 wide around x = 200 ends at 230.
            float x = item.align == UiAlign::left    ? n.rect.min.x + w
                      : item.align == UiAlign::right ? n.rect.max().x
                                                     : n.rect.center().x + w * 0.5f;
            float h = item.font_size * 1.2f;
            float y = item.valign == UiVAlign::top      ? n.rect.max().y - h
                      : item.valign == UiVAlign::bottom ? n.rect.min.y
                                                        : n.rect.center().y - h * 0.5f;
            // At least one pixel wide, so that a small scale does not make it vanish.
            caret_rect = {{x, y}, {std::max(1.0f, 2.0f * n.text_scale), h}};
        }
        bool has_text = !item.text.empty();
        // The item is moved from here, so the caret's place had to be worked out from its
        // alignment and font size before this.
        if (has_text) out.items.push_back(std::move(item));
        // Added after the text, so it lies on top, and also without any text, so an empty field
        // with no placeholder still shows where typing goes.
        if (caret) {
            UiDrawItem bar;
            bar.kind = UiDrawItem::Kind::image;
            bar.rect = caret_rect;
            bar.clip = n.clip;
            bar.entity = n.entity;
            bar.color = base;
            out.items.push_back(std::move(bar));
        }
    }
}

} // namespace lp
