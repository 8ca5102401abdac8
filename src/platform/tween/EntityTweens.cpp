/*
 * Wraps entity and UI properties as getter and setter pairs and hands them, with an end value and
 * a duration, to the current tween manager. Every tween goes through one helper, which also
 * attaches an owner: a key for ending tweens as a group and an alive check that guards the raw
 * pointers in the closures. End values are fixed at the call, while start values come from the
 * getters. The returned handle is what callers use to configure the tween further.
 */
#include "platform/tween/EntityTweens.h"

#include "platform/core/Log.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"

namespace lp {

// The closure keeps a Ref rather than a bare pointer, so it can still be asked about the entity
// after that is gone.
TweenOwner::TweenOwner(Entity& e)
    : key(e.object_id()), alive([ref = Ref<Entity>(&e)] { return bool(ref); }) {}

// The key is the entity's id, so kill_all_of finds the tween, but alive follows the behaviour,
// which may go earlier than its entity.
TweenOwner::TweenOwner(Behaviour& b)
    : key(b.entity().object_id()), alive([ref = Ref<Behaviour>(&b)] { return bool(ref); }) {}

namespace tween {
namespace {

// T is named explicitly by callers, which lets their lambdas convert to std::function. Taking the
// owner by value lets an Entity or a Behaviour be passed directly.
template <class T>
TweenHandle start(TweenOwner owner, std::function<T()> get, std::function<void(T)> set, T to, float seconds) {
    TweenSystem* system = TweenSystem::current();
    if (!system) {
        log::warn("tween not started: no tween system runs");
        return {};
    }
    TweenHandle h = system->manager().to<T>(std::move(get), std::move(set), to, seconds);
    // Without this call the tween would have neither the key kill_all_of looks for nor the check
    // that protects its closures.
    h.target(owner.key, std::move(owner.alive));
    return h;
}

// The closures hold plain pointers: the owner's alive check runs before each update
// touches the value, and destruction waits for the end of the frame.
TweenHandle world_axis(Entity& e, int axis, float to, float seconds) {
    Entity* p = &e;
    return start<float>(
        e, [p, axis] { return p->position()[axis]; },
        [p, axis](float v) {
            // The position is read afresh at each step and one component replaced: (1, 2, 3) with
            // axis 1 and v = 5 becomes (1, 5, 3). A copy taken at the start would undo what move_x
            // or other code does to the other axes meanwhile.
            Vec3 at = p->position();
            at[axis] = v;
            p->set_position(at);
        },
        to, seconds);
}

TweenHandle local_axis(Entity& e, int axis, float to, float seconds) {
    Entity* p = &e;
    return start<float>(
        e, [p, axis] { return p->local_position()[axis]; },
        [p, axis](float v) {
            Vec3 at = p->local_position();
            at[axis] = v;
            p->set_local_position(at);
        },
        to, seconds);
}

// Shared by rotate and look_at, which differ only in how they work out the end orientation.
TweenHandle world_rotation(Entity& e, const Quat& to, float seconds) {
    Entity* p = &e;
    return start<Quat>(
        e, [p] { return p->rotation(); }, [p](Quat q) { p->set_rotation(q); }, to, seconds);
}

// UI tweens count among the element's entity's tweens but live as long as the rect.
TweenOwner rect_owner(RectTransform& rect) {
    return TweenOwner(static_cast<Behaviour&>(rect));
}

} // namespace

TweenHandle move(Entity& e, const Vec3& to, float seconds) {
    Entity* p = &e;
    // Each step writes all three axes, so a single-axis tween running on the same entity would
    // compete with this one.
    return start<Vec3>(
        e, [p] { return p->position(); }, [p](Vec3 v) { p->set_position(v); }, to, seconds);
}
TweenHandle move_x(Entity& e, float to, float seconds) {
    return world_axis(e, 0, to, seconds);
}
TweenHandle move_y(Entity& e, float to, float seconds) {
    return world_axis(e, 1, to, seconds);
}
TweenHandle move_z(Entity& e, float to, float seconds) {
    return world_axis(e, 2, to, seconds);
}

TweenHandle move_local(Entity& e, const Vec3& to, float seconds) {
    Entity* p = &e;
    return start<Vec3>(
        e, [p] { return p->local_position(); }, [p](Vec3 v) { p->set_local_position(v); }, to, seconds);
}
TweenHandle move_local_x(Entity& e, float to, float seconds) {
    return local_axis(e, 0, to, seconds);
}
TweenHandle move_local_y(Entity& e, float to, float seconds) {
    return local_axis(e, 1, to, seconds);
}
TweenHandle move_local_z(Entity& e, float to, float seconds) {
    return local_axis(e, 2, to, seconds);
}

TweenHandle rotate(Entity& e, const Vec3& euler, float seconds) {
    // The angles become a quaternion here, so orientations are blended, not angles: from an
    // unrotated start, 350 degrees of yaw is a turn of 10 degrees the other way.
    return world_rotation(e, math::euler(euler), seconds);
}

TweenHandle rotate_local(Entity& e, const Vec3& euler, float seconds) {
    Entity* p = &e;
    return start<Quat>(
        e, [p] { return p->local_rotation(); }, [p](Quat q) { p->set_local_rotation(q); }, math::euler(euler),
        seconds);
}

TweenHandle look_at(Entity& e, const Vec3& point, float seconds) {
    // The facing is worked out once, at the call; if the entity or the point moves later, the end
    // orientation stays the same. The current rotation is passed along for the case where the
    // direction has zero length.
    const Quat facing = math::look_rotation(point - e.position(), math::up, e.rotation());
    return world_rotation(e, facing, seconds);
}

TweenHandle scale(Entity& e, const Vec3& to, float seconds) {
    Entity* p = &e;
    return start<Vec3>(
        e, [p] { return p->local_scale(); }, [p](Vec3 v) { p->set_local_scale(v); }, to, seconds);
}

TweenHandle ui_anchored_position(RectTransform& rect, const Vec2& to, float seconds) {
    RectTransform* r = &rect;
    return start<Vec2>(
        rect_owner(rect), [r] { return r->anchored_position; }, [r](Vec2 v) { r->anchored_position = v; }, to,
        seconds);
}

TweenHandle ui_anchored_x(RectTransform& rect, float to, float seconds) {
    RectTransform* r = &rect;
    // Only x is written, so this can run beside ui_anchored_y on the same rect, but not
    // independently of ui_anchored_position, which writes both.
    return start<float>(
        rect_owner(rect), [r] { return r->anchored_position.x; },
        [r](float v) { r->anchored_position.x = v; }, to, seconds);
}

TweenHandle ui_anchored_y(RectTransform& rect, float to, float seconds) {
    RectTransform* r = &rect;
    return start<float>(
        rect_owner(rect), [r] { return r->anchored_position.y; },
        [r](float v) { r->anchored_position.y = v; }, to, seconds);
}

TweenHandle ui_size(RectTransform& rect, const Vec2& to, float seconds) {
    RectTransform* r = &rect;
    return start<Vec2>(
        rect_owner(rect), [r] { return r->size; }, [r](Vec2 v) { r->size = v; }, to, seconds);
}

TweenHandle ui_width(RectTransform& rect, float to, float seconds) {
    RectTransform* r = &rect;
    return start<float>(
        rect_owner(rect), [r] { return r->size.x; }, [r](float v) { r->size.x = v; }, to, seconds);
}

TweenHandle value(TweenOwner owner, std::function<float()> get, std::function<void(float)> set, float to,
                  float seconds) {
    // The alive check covers the owner only; whatever else the two functions capture must live at
    // least as long as the owner does.
    return start<float>(std::move(owner), std::move(get), std::move(set), to, seconds);
}

TweenHandle value(TweenOwner owner, float from, float to, std::function<void(float)> set, float seconds) {
    return start<float>(
        std::move(owner), [from] { return from; }, std::move(set), to, seconds);
}

TweenHandle color(TweenOwner owner, std::function<Color()> get, std::function<void(Color)> set,
                  const Color& to, float seconds) {
    return start<Color>(std::move(owner), std::move(get), std::move(set), to, seconds);
}

TweenHandle color(UiImage& image, const Color& to, float seconds) {
    UiImage* i = &image;
    // The image itself is the owner, so the alive check watches the very object the closures point
    // to.
    return start<Color>(
        image, [i] { return i->color; }, [i](Color c) { i->color = c; }, to, seconds);
}

TweenHandle color(Label& label, const Color& to, float seconds) {
    Label* l = &label;
    return start<Color>(
        label, [l] { return l->color; }, [l](Color c) { l->color = c; }, to, seconds);
}

void kill_all_of(Entity& e) {
    // Both TweenOwner constructors store this id as key, so value, colour and UI tweens are ended
    // too. With no tween system there is nothing to end.
    if (TweenSystem* system = TweenSystem::current()) system->manager().kill_target(e.object_id());
}

} // namespace tween
} // namespace lp
