/*
 * Plays the steps of a parsed script against a running engine and checks its expectations.
 * on_frame derives the script time from the frame index, first moves or releases the pointers
 * still held from earlier frames, then runs the steps that have come due. Steps that press
 * something add a pointer to the held list, which later frames or an "up" step take off again. Two
 * kinds of trouble are kept apart: a step that cannot be carried out stores a message and ends the
 * script, while an expectation that is not met is logged and counted, and the script goes on.
 */
#include "platform/runner/ScriptPlayer.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneEvent.h"
#include "platform/runner/Targets.h"
#include "platform/store/Store.h"
#include "platform/ui/ScreenPoint.h"

#include <cmath>

namespace lp::runner {
namespace {

using json = nlohmann::json;

bool is_whole(double v) { return std::floor(v) == v; }

// Whole numbers are compared as doubles, so 16777217 and 16777216 stay different although float32
// would merge them. Otherwise both sides are narrowed first: a field holding 0.1f widens to about
// 0.1000000015, which differs from the script's 0.1 as a double but equals it as a float.
bool numbers_equal(double a, double b) {
    if (is_whole(a) && is_whole(b)) return a == b;
    // Game numbers are float32: compare at that precision, exactly.
    return static_cast<float>(a) == static_cast<float>(b);
}

// Arrays are compared element by element so that the number rule also reaches nested coordinates.
// Objects fall through to the JSON library's own equality, so numbers inside them do not get the
// float32 treatment.
bool values_equal(const json& a, const json& b) {
    if (a.is_number() && b.is_number()) return numbers_equal(a.get<double>(), b.get<double>());
    if (a.is_array() && b.is_array()) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!values_equal(a[i], b[i])) return false;
        return true;
    }
    return a == b;
}

// The tolerance is inclusive. A null inside the expected array skips that element: [1, null, 3]
// checks a position's x and z and accepts whatever y is. Arrays of different length are never
// near.
bool near(const json& a, const json& b, double tol) {
    if (a.is_number() && b.is_number()) return std::fabs(a.get<double>() - b.get<double>()) <= tol;
    if (a.is_array() && b.is_array() && a.size() == b.size()) {
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!b[i].is_null() && !near(a[i], b[i], tol)) return false;
        return true;
    }
    return false;
}

// nullopt = the operator does not apply to these values.
std::optional<bool> compare(const json& found, const std::string& op, const json& expected, double tol) {
    // The two existence tests must come before the null check below. After it, a missing value
    // fails whatever the operator, "!=" included, so a mistyped path cannot pass as "different".
    if (op == "present") return !found.is_null();
    if (op == "absent") return found.is_null();
    if (found.is_null()) return false;
    if (op == "==") return values_equal(found, expected);
    if (op == "!=") return !values_equal(found, expected);
    if (op == "near") return near(found, expected, tol);
    if (op == "contains") {
        if (found.is_string() && expected.is_string())
            return found.get<std::string>().find(expected.get<std::string>()) != std::string::npos;
        if (found.is_array()) {
            for (const auto& e : found)
                if (values_equal(e, expected)) return true;
            return false;
        }
        // "contains" works on text within text or on an element of an array. Other pairings are
        // reported as not comparable instead of as a plain mismatch.
        return std::nullopt;
    }
    if (found.is_number() && expected.is_number()) {
        double a = found.get<double>(), b = expected.get<double>();
        if (op == "<") return a < b;
        if (op == "<=") return a <= b;
        if (op == ">") return a > b;
        if (op == ">=") return a >= b;
    }
    return std::nullopt;
}

// Searches the store's entries for the key. A null store and an unknown key both give null, which
// "absent" accepts and the other operators fail on.
json store_value(Store* store, const std::string& key) {
    if (!store) return nullptr;
    for (const auto& e : store->entries()) {
        if (e.key != key) continue;
        switch (e.kind) {
        case Store::Kind::int32: return e.int_value;
        case Store::Kind::float32: return e.float_value;
        case Store::Kind::string: return e.string_value;
        }
    }
    return nullptr;
}

Entity* entity_of(const std::string& target) {
    Target t = resolve_target(target);
    return t.entity;
}

} // namespace

// With "end" set, time alone decides, even if steps are left over. At 1/60 s per frame and an end
// of 1, frames 0 to 59 run and frame 60 is finished; the small slack keeps rounding from adding
// one more. Without "end", the last step must have run and no pointer may still be held, so a
// "down" without an "up" keeps the script going.
bool ScriptPlayer::finished(std::uint64_t frame_index) const {
    if (!broken_message_.empty()) return true;
    if (script_.end) return static_cast<double>(frame_index) * dt_ >= *script_.end - 1e-9;
    return next_ >= script_.steps.size() && pointers_.empty();
}

// Keeps the first message only. A non-empty message is also the mark of a broken script, which
// finished() and the step loop test.
void ScriptPlayer::fail_step(const ScriptStep& s, const std::string& why) {
    if (broken_message_.empty()) broken_message_ = "step " + std::to_string(s.index) + ": " + why;
}

void ScriptPlayer::on_frame(Engine& engine, std::uint64_t frame_index) {
    // Multiplying the index, instead of adding up dt, keeps rounding errors from growing over a
    // long run.
    double now = static_cast<double>(frame_index) * dt_;
    // Pointers held by earlier steps: move drags, release what is due.
    for (std::size_t i = 0; i < pointers_.size();) {
        Pointer& p = pointers_[i];
        if (p.drag) {
            double span = p.until - p.start;
            // The share of the drag done so far, from 0 to 1. For a drag by 100 over 0.5 s, 0.25 s
            // after its start f is 0.5 and tx is 50; if 40 had been moved before, the event
            // carries a delta of 10. A span of zero would divide by zero, so it counts as
            // complete.
            double f = span > 0 ? std::min(1.0, (now - p.start) / span) : 1.0;
            float tx = p.dx * static_cast<float>(f), ty = p.dy * static_cast<float>(f);
            if (tx != p.moved_x || ty != p.moved_y) {
                // The element is looked up again each time instead of keeping a pointer, since it
                // may have gone since the last frame. In that case the input still gets the move,
                // measured from the origin, but no component is told.
                Entity* e = entity_of(p.target);
                Vec2 base = e ? ui::screen_point(*e) : Vec2(0);
                PointerEvent ev{p.id, base + Vec2(tx, ty), Vec2(tx - p.moved_x, ty - p.moved_y), 0};
                engine.input().pointer_move(p.id, ev.position);
                if (e)
                    for (std::size_t c = 0; c < e->components().size(); ++c)
                        if (e->components()[c]->is_active_and_enabled()) e->components()[c]->on_pointer_drag(ev);
                p.moved_x = tx;
                p.moved_y = ty;
            }
        }
        // Due pointers are released after their drag has been moved, so a drag reaches its full
        // distance before it ends.
        if (now + 1e-9 >= p.until) {
            // p refers into the vector and is no longer valid for this pointer after the erase,
            // hence the copy. The index stays put because the next pointer has moved into this
            // slot.
            Pointer done = p;
            pointers_.erase(pointers_.begin() + static_cast<std::ptrdiff_t>(i));
            pointer_up(engine, done);
            continue;
        }
        ++i;
    }
    // Runs each step that is due, including several in one frame when their times fall between two
    // frames. A broken script stops the loop, so steps after the failing one do not run. next_ is
    // raised before the step runs, so no step runs twice.
    while (next_ < script_.steps.size() && script_.steps[next_].at <= now + 1e-9 && broken_message_.empty()) {
        const ScriptStep& s = script_.steps[next_++];
        run_step(engine, s, now);
    }
}

// Updates the input state first and then tells the enabled components, so a handler that asks the
// input already finds the pointer down. The size is read again on each pass because a handler may
// change the component list.
void ScriptPlayer::pointer_down(Engine& engine, Pointer& p) {
    Entity* e = entity_of(p.target);
    Vec2 pos = e ? ui::screen_point(*e) : Vec2(0);
    engine.input().pointer_down(p.id, pos, true);
    if (!e) return;
    PointerEvent ev{p.id, pos, Vec2(0), 0};
    for (std::size_t c = 0; c < e->components().size(); ++c)
        if (e->components()[c]->is_active_and_enabled()) e->components()[c]->on_pointer_down(ev);
}

void ScriptPlayer::pointer_up(Engine& engine, const Pointer& p) {
    Entity* e = entity_of(p.target);
    // Adds the distance already dragged, so the release happens where the last move ended and not
    // back at the element's own point.
    Vec2 pos = (e ? ui::screen_point(*e) : Vec2(0)) + Vec2(p.moved_x, p.moved_y);
    engine.input().pointer_up(p.id, pos);
    if (!e) return;
    PointerEvent ev{p.id, pos, Vec2(0), 0};
    for (std::size_t c = 0; c < e->components().size(); ++c)
        if (e->components()[c]->is_active_and_enabled()) e->components()[c]->on_pointer_up(ev);
    // The click comes after the up events have gone to the components, and a drag never produces
    // one.
    if (p.click_on_release && !p.drag)
        for (std::size_t c = 0; c < e->components().size(); ++c)
            if (e->components()[c]->is_active_and_enabled()) e->components()[c]->on_pointer_click(ev);
}

void ScriptPlayer::run_step(Engine& engine, const ScriptStep& s, double now) {
    using K = ScriptStep::Kind;
    switch (s.kind) {
    case K::joystick:
        // Null removes the override, which is different from [0, 0], an override holding the stick
        // at its centre.
        if (s.value.is_null()) engine.input().set_joystick_override(std::nullopt);
        else engine.input().set_joystick_override(Vec2(s.value[0].get<float>(), s.value[1].get<float>()));
        return;
    case K::key_down: engine.input().key_down(s.target); return;
    case K::key_up: engine.input().key_up(s.target); return;
    case K::press:
    case K::hold:
    case K::down:
    case K::drag: {
        // A missing element breaks the script at once, before a pointer is created. Later lookups
        // in the move and release code accept that it has disappeared.
        if (!entity_of(s.target)) return fail_step(s, "no UI element at '" + s.target + "'");
        Pointer p{next_pointer_id_++, s.target, 0};
        p.start = now;
        // Half a frame puts the release time between two frames, clear of rounding. At 60 frames
        // per second a press at 0.5 s is due at about 0.5083 s, and the next frame, at about
        // 0.5167 s, releases it. Holds and drags use the same half frame as their shortest
        // duration.
        if (s.kind == K::press) p.until = now + dt_ * 0.5;  // up on the next frame
        else if (s.kind == K::hold || s.kind == K::drag) p.until = now + std::max(s.duration, dt_ * 0.5);
        else p.until = 1e300;  // until an "up" step
        if (s.kind == K::drag) {
            p.drag = true;
            p.dx = s.by_x;
            p.dy = s.by_y;
        }
        pointer_down(engine, p);
        pointers_.push_back(p);
        return;
    }
    case K::up: {
        // Matches the target text exactly as written in the earlier step. If several pointers are
        // held on it, the oldest is released, and the others need their own "up" step or release
        // time.
        for (auto it = pointers_.begin(); it != pointers_.end(); ++it)
            if (it->target == s.target) {
                // Copied because the erase invalidates the iterator that pointer_up would
                // otherwise read through.
                Pointer p = *it;
                pointers_.erase(it);
                pointer_up(engine, p);
                return;
            }
        return fail_step(s, "nothing is held on '" + s.target + "'");
    }
    case K::call: {
        // The last dot separates the operation, so the target may contain dots itself: "a.b.c"
        // calls "c" on "a.b".
        auto dot = s.target.rfind('.');
        std::string target = s.target.substr(0, dot), op = s.target.substr(dot + 1);
        Target t = resolve_target(target);
        // When the target resolves to a behaviour the call goes to it, otherwise to the entity.
        // Both null means the target was not found.
        Object* obj = t.behaviour ? static_cast<Object*>(t.behaviour) : static_cast<Object*>(t.entity);
        if (!obj) return fail_step(s, t.error);
        LoadErrors errors;
        LoadContext ctx{"script", &errors, t.entity, &engine.scene().roots()};
        // Binding checks the operation and its arguments before anything is called. The path, such
        // as "/steps/3", uses the step's place in the file, so messages point to the right entry
        // even after sorting.
        BoundCall call = reflect::bind_call(*obj->class_info(), op, s.value, ctx, "/steps/" + std::to_string(s.index));
        if (!call) return fail_step(s, errors.empty() ? "cannot call '" + s.target + "'" : errors.lines().front());
        call(obj);
        return;
    }
    case K::set: {
        std::string error;
        auto cur = resolve_field(s.target, error);
        if (!cur) return fail_step(s, error);
        LoadErrors errors;
        LoadContext ctx{"script", &errors, nullptr, &engine.scene().roots()};
        // Writes through the address the field lookup returned, with the type found there deciding
        // how the JSON value is read. A value that cannot be read breaks the script.
        if (!read_value(*cur.type, cur.address, s.value, ctx, "/steps/" + std::to_string(s.index) + "/value"))
            return fail_step(s, errors.empty() ? "bad value" : errors.lines().front());
        return;
    }
    case K::expect: expect(engine, s); return;
    }
}

// Picks a value by the subject's prefix, compares it, and counts and logs a mismatch. found stays
// null when the subject leads nowhere, and note then carries the reason, where there is one, into
// the log line. The number given to after() is the length of the prefix, for example 6 for
// "store.".
void ScriptPlayer::expect(Engine& engine, const ScriptStep& s) {
    const std::string& subj = s.target;
    json found = nullptr;
    std::string note;
    auto after = [&](std::size_t n) { return subj.substr(n); };
    if (subj.rfind("store.", 0) == 0) {
        found = store_value(store_, after(6));
    } else if (subj.rfind("text:", 0) == 0) {
        if (auto t = read_text(after(5), note)) found = *t;
    } else if (subj.rfind("field:", 0) == 0) {
        auto cur = resolve_field(after(6), note);
        if (cur) found = write_value(*cur.type, cur.address);
    } else if (subj.rfind("position:", 0) == 0) {
        Target t = resolve_target(after(9));
        if (t.entity) {
            Vec3 p = t.entity->position();
            found = json::array({p.x, p.y, p.z});
        } else {
            note = t.error;
        }
    } else if (subj.rfind("active:", 0) == 0) {
        std::string target = after(7);
        auto [tgt, field] = split_field(target);
        Entity* e = nullptr;
        // With a field part, the question is about what the field refers to: an entity directly,
        // or the entity that owns the referenced behaviour. A field of another type or an empty
        // reference leaves e null.
        if (!field.empty()) {
            auto cur = resolve_field(target, note);
            if (cur && cur.type->kind == Kind::EntityRef) e = static_cast<Ref<Entity>*>(cur.address)->get();
            else if (cur && cur.type->kind == Kind::ObjectRef) {
                if (auto* b = dynamic_cast<Behaviour*>(static_cast<Ref<Object>*>(cur.address)->get())) e = b->entity_ptr();
            }
        } else {
            e = entity_of(target);
        }
        // The result is true or false but never null, so "present" holds for this subject even if
        // the entity is missing, and "absent" does not. Compare with true or false instead.
        found = e ? e->active_in_hierarchy() : false;  // a missing entity is not active
    } else if (subj.rfind("tag:", 0) == 0) {
        Target t = resolve_target(after(4));
        if (t.entity) found = t.entity->tag();
        else note = t.error;
    } else if (subj.rfind("count:", 0) == 0) {
        const ClassInfo* cls = reflect::find_class(after(6));
        // A type name that is not known breaks the script, because a count of 0 would make a
        // misspelt name look like a valid answer.
        if (!cls) return fail_step(s, "unknown type '" + after(6) + "'");
        found = static_cast<std::int64_t>(engine.scene().find_all(cls, false).size());
    } else if (subj == "log") {
        // The log is searched for the text here without going through compare(). "absent" asks
        // that the text is not there, and each other operator is treated as "contains". A value is
        // needed even for "absent", although the parser lets that one through without it.
        if (!s.value.is_string()) return fail_step(s, "\"log\" takes a text value");
        bool has = log::contains(s.value.get<std::string>());
        bool ok = s.op == "absent" ? !has : has;
        if (!ok) {
            ++failures_;
            log::error("expect failed (step {} at {} s): log {} \"{}\"", s.index, s.at, s.op, s.value.get<std::string>());
        }
        return;
    }
    auto result = compare(found, s.op, s.value, s.tol);
    // An operator that does not fit the values, such as "<" on text, counts as a failed
    // expectation and does not stop the script.
    if (!result) {
        ++failures_;
        log::error("expect failed (step {} at {} s): {} {} {}: cannot compare with {}", s.index, s.at, subj, s.op,
                   s.value.dump(), found.dump());
        return;
    }
    // Adds to the count that the runner reads after the loop to choose its exit status. Later
    // steps still run, so one run can report several failures.
    if (!*result) {
        ++failures_;
        log::error("expect failed (step {} at {} s): {} {} {}, found {}{}", s.index, s.at, subj, s.op,
                   s.value.dump(), found.is_null() ? "missing" : found.dump(), note.empty() ? "" : " (" + note + ")");
    }
}

} // namespace lp::runner
