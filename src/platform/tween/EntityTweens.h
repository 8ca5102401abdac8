#pragma once
// Tweens of entities and UI elements, the way the game starts them:
//
//     tween::move(entity(), target, 0.5f).ease(Ease::out_back).on_complete([this] { ... });
//
// Each starts from the value the target has when the tween starts (after its delay),
// uses out-quad unless given another ease, and runs on scaled time unless marked
// unscaled. A tween belongs to its entity: tween::kill_all_of(entity) ends them all,
// they go on while the entity is inactive, and they end silently (no completion
// call) once it is destroyed. Rotations take the shortest way to the end
// orientation, so a turn to 360 degrees of yaw turns back to the unrotated facing.
// With no engine (or one without subsystems) nothing starts: an empty handle.
#include "platform/core/Behaviour.h"
#include "platform/tween/TweenHandle.h"

#include <functional>

namespace lp {

class RectTransform;
class UiImage;
class Label;

// Who a value tween belongs to: an entity, or a behaviour (the tween then also ends
// when that behaviour goes, and counts among its entity's tweens).
struct TweenOwner {
    TweenOwner(Entity& e);
    TweenOwner(Behaviour& b);
    std::uint64_t key = 0;
    std::function<bool()> alive;
};

namespace tween {

// World position, all axes or one (the others are left as they are at each step).
TweenHandle move(Entity& e, const Vec3& to, float seconds);
TweenHandle move_x(Entity& e, float to, float seconds);
TweenHandle move_y(Entity& e, float to, float seconds);
TweenHandle move_z(Entity& e, float to, float seconds);
// Local position under the parent.
TweenHandle move_local(Entity& e, const Vec3& to, float seconds);
TweenHandle move_local_x(Entity& e, float to, float seconds);
TweenHandle move_local_y(Entity& e, float to, float seconds);
TweenHandle move_local_z(Entity& e, float to, float seconds);

// World or local rotation to Euler angles (degrees), the shortest way.
TweenHandle rotate(Entity& e, const Vec3& euler, float seconds);
TweenHandle rotate_local(Entity& e, const Vec3& euler, float seconds);
// Turns to face a world point as seen from where the entity stands now (no axis
// held level); a point where it stands keeps its rotation.
TweenHandle look_at(Entity& e, const Vec3& point, float seconds);
// Local scale.
TweenHandle scale(Entity& e, const Vec3& to, float seconds);

// UI elements: anchored position (both or x or y) and size (both or width).
TweenHandle ui_anchored_position(RectTransform& rect, const Vec2& to, float seconds);
TweenHandle ui_anchored_x(RectTransform& rect, float to, float seconds);
TweenHandle ui_anchored_y(RectTransform& rect, float to, float seconds);
TweenHandle ui_size(RectTransform& rect, const Vec2& to, float seconds);
TweenHandle ui_width(RectTransform& rect, float to, float seconds);

// Any float through a getter and a setter, or from a fixed start value.
TweenHandle value(TweenOwner owner, std::function<float()> get, std::function<void(float)> set, float to,
                  float seconds);
TweenHandle value(TweenOwner owner, float from, float to, std::function<void(float)> set, float seconds);
// Colours: through a getter and a setter, or of an image or a label.
TweenHandle color(TweenOwner owner, std::function<Color()> get, std::function<void(Color)> set,
                  const Color& to, float seconds);
TweenHandle color(UiImage& image, const Color& to, float seconds);
TweenHandle color(Label& label, const Color& to, float seconds);

// Ends every tween of the entity (its own and its behaviours'); no completion calls.
void kill_all_of(Entity& e);

} // namespace tween
} // namespace lp
