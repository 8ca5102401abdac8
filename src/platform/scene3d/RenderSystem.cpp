/*
 * Runs the drawing of a frame: gathers the lights, renders each picture camera into its own
 * target, then draws the main view, overlays, UI and simulated ad inside one last renderer frame.
 * draw() does nothing until attach_gpu() has made the renderer and cache. The gathered lights
 * reach each camera's pass through frame_setup(). Pictures are rendered before the main pass, so a
 * UI image naming a camera shows what that camera saw in this same frame.
 */
#include "platform/scene3d/RenderSystem.h"

#include "platform/ads/Provider.h"
#include "platform/ads/SimulatedAds.h"
#include "platform/core/Log.h"
#include "platform/scene3d/Camera.h"
#include "platform/scene3d/CameraEffects.h"
#include "platform/scene3d/Environment.h"
#include "platform/scene3d/Light.h"
#include "platform/scene3d/Renderable.h"
#include "platform/ui/UiLayout.h"

#include <algorithm>

namespace lp {

LP_SUBSYSTEM(RenderSystem);

namespace {

// Scene-file colours are plain RGB values in 0..1.
glm::vec3 rgb(const Color& c) { return {c.r, c.g, c.b}; }

// UI rectangles are y-up pixels; the renderer's 2D layer is y-down.
glm::vec4 to_batch(const UiRect& r, float screen_h) {
    // The top edge of the UI rectangle becomes the start: with a 720 pixel screen, a rectangle at
    // y 100 and 50 high starts at 720 - 150 = 570.
    return {r.min.x, screen_h - (r.min.y + r.size.y), r.size.x, r.size.y};
}

TextAlign text_align(UiAlign a) {
    return a == UiAlign::center ? TextAlign::center : a == UiAlign::right ? TextAlign::right : TextAlign::left;
}

TextVAlign text_valign(UiVAlign a) {
    return a == UiVAlign::top ? TextVAlign::top : a == UiVAlign::bottom ? TextVAlign::bottom : TextVAlign::middle;
}

} // namespace

bool RenderSystem::attach_gpu() {
    // A second call keeps the existing renderer and cache and only reports their state.
    if (renderer_) return renderer_->ok();
    renderer_ = std::make_unique<Renderer>();
    cache_ = std::make_unique<RenderCache>(*renderer_);
    // The renderer is kept even when this is false, so attached() returns true either way.
    return renderer_->ok();
}

// Unscaled time keeps fades and shakes running while the game is paused.
void RenderSystem::end_of_frame(const Time& time) { camera_fx().tick(time.unscaled_delta); }

const Texture* RenderSystem::camera_texture(const std::string& camera_name) const {
    // Names can repeat: targets are walked in order of object id, and the first usable one with
    // the name wins.
    for (const auto& [id, t] : targets_)
        if (t.name == camera_name && t.target && t.target->ok()) return t.target->texture().get();
    return nullptr;
}

FrameSetup RenderSystem::frame_setup(const Camera* camera) {
    FrameSetup s;
    // Without an environment the sky is off, and fog and ambient keep the defaults of FrameSetup.
    if (const Environment* env = Environment::current()) {
        s.sky.enabled = env->sky;
        s.sky.top = env->sky_top.vec();
        s.sky.horizon = env->sky_horizon.vec();
        s.sky.bottom = env->sky_bottom.vec();
        s.fog = {env->fog, env->fog_color.vec(), env->fog_start, env->fog_end};
        s.ambient = rgb(env->ambient);
    } else {
        s.sky.enabled = false;
    }
    // With no camera the screen is still cleared, to a plain dark colour, so the UI has a
    // background. The early return leaves the view, projection and lights at their defaults.
    if (!camera) {
        s.sky.enabled = false;
        s.fog.enabled = false;
        s.clear_color = {0.03f, 0.04f, 0.10f, 1};
        return s;
    }
    s.clear_color = camera->clear_color.vec();
    Vec3 position = camera->entity().position();
    Quat rotation = camera->entity().rotation();
    if (!camera->renders_to_texture()) {
        // The offset is turned by the camera's rotation, so the shake moves along the camera's own
        // right and up axes whichever way it looks. Picture cameras hold still.
        Vec2 shake = camera_fx().shake_offset();
        position += rotation * Vec3(shake.x, shake.y, 0);
    }
    s.view = camera::view(position, rotation);
    s.projection = camera->projection();
    s.sun = sun_;
    // sun_ may still hold the light of an earlier frame, so the flag decides, and zero intensity
    // switches the sun off.
    if (!have_sun_) s.sun.intensity = 0;
    s.lights = lights_;
    return s;
}

void RenderSystem::submit_scene() {
    // Called once per camera pass, between begin_frame() and end_frame(). An entity with several
    // renderable components submits each of them.
    engine_->scene().visit(
        [&](Entity* e) {
            for (const auto& b : e->components())
                if (auto* r = dynamic_cast<Renderable*>(b.get()); r && r->is_active_and_enabled()) r->submit(*cache_);
        },
        false);
}

void RenderSystem::draw(const Time&) {
    if (!engine_ || engine_->headless() || !renderer_) return;
    Vec2 screen = engine_->input().screen_size();
    renderer_->set_screen_size(int(screen.x), int(screen.y));

    // Lights first: every pass of this frame sees the same ones.
    lights_.clear();
    have_sun_ = false;
    engine_->scene().visit(
        [&](Entity* e) {
            for (Light* l : e->get_all<Light>()) {
                if (!l->is_active_and_enabled()) continue;
                if (l->kind == LightKind::sun) {
                    // The first active sun visited wins; later ones are dropped, not turned into
                    // point lights.
                    if (have_sun_) continue;
                    have_sun_ = true;
                    sun_ = {e->forward(), rgb(l->color), l->intensity};
                } else {
                    lights_.push_back({e->position(), rgb(l->color), l->range, l->intensity});
                }
            }
        },
        false);

    // Clears the marks so that, after the loop, a target still unmarked belongs to no current
    // picture camera.
    for (auto& [id, t] : targets_) t.seen = false;
    std::vector<Camera*> pictures;
    for (Camera* c : Camera::all())
        if (c->renders_to_texture()) pictures.push_back(c);
    // Lower depth renders first, and the stable sort keeps cameras of equal depth in the order of
    // Camera::all().
    std::stable_sort(pictures.begin(), pictures.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    int picture_calls = 0;
    for (Camera* c : pictures) {
        Target& t = targets_[c->object_id()];
        t.name = c->entity().name();
        t.seen = true;
        if (!t.target) t.target = std::make_unique<RenderTarget>(c->target_width, c->target_height);
        else if (t.target->width() != c->target_width || t.target->height() != c->target_height)
            t.target->resize(c->target_width, c->target_height);
        // A failed target stays in the map, marked as seen, so it is not made anew each frame;
        // camera_texture() passes over it.
        if (!t.target->ok()) continue;
        renderer_->begin_frame(frame_setup(c), t.target.get());
        submit_scene();
        picture_calls += renderer_->end_frame();
    }
    // Done before the UI list is drawn, so an image cannot pick up the picture of a camera that is
    // gone.
    std::erase_if(targets_, [](const auto& kv) { return !kv.second.seen; });

    Camera* main = Camera::main();
    // The frame is opened even without a main camera, because the overlays, UI and ad still have
    // to be drawn.
    renderer_->begin_frame(frame_setup(main));
    if (main) submit_scene();
    draw_overlays();
    draw_ui_list(*renderer_, ui::build_draw_list(engine_->scene()),
                 [this](const std::string& s) { return ui_texture(s); });
    draw_ads();
    renderer_->end_frame();
    stats_ = renderer_->stats();
    // Only the draw calls are summed over the passes; the other figures are those the renderer
    // reports after the main pass.
    stats_.draw_calls += picture_calls;
}

void RenderSystem::redraw() {
    // Steps nothing forward: lights, pictures and UI are gathered again from the scene as it
    // stands.
    if (engine_) draw(engine_->time());
}

void RenderSystem::draw_overlays() {
    CameraEffects& fx = camera_fx();
    renderer_->overlay(fx.flash_overlay(), false);
    renderer_->overlay(fx.fade_overlay(), true);
}

const Texture* RenderSystem::ui_texture(const std::string& sprite) {
    if (sprite.empty()) return nullptr;
    // The prefix is 7 characters long, so "camera:map" looks for a camera on the entity "map".
    // While there is no usable picture, white stands in and the image shows in its own colour.
    if (sprite.starts_with("camera:")) {
        if (const Texture* t = camera_texture(sprite.substr(7))) return t;
        return &renderer_->white();
    }
    // A name with a slash or a .png ending is used as a path as it stands; a bare "coin" becomes
    // "art/coin.png".
    if (sprite.find('/') != std::string::npos || sprite.ends_with(".png")) return renderer_->texture(sprite).get();
    return renderer_->texture("art/" + sprite + ".png").get();
}

void RenderSystem::draw_ui_list(Renderer& renderer, const UiDrawList& list,
                                const std::function<const Texture*(const std::string&)>& sprite_texture) {
    UiBatch& ui = renderer.ui();
    const float h = ui.screen_size().y;
    for (const UiDrawItem& item : list.items) {
        // Skipped before the scissor is pushed, so each push below meets its pop at the end of the
        // loop body.
        if (item.rect.empty() || item.clip.empty()) continue;
        ui.push_scissor(to_batch(item.clip, h));
        glm::vec4 r = to_batch(item.rect, h);
        if (item.kind == UiDrawItem::Kind::text) {
            std::string_view text = item.text;
            Color color = item.color;
            bool bold = false;
            // Styled pieces of our own labels: one run shows in its style; several show
            // in the label's colour (one line of markup per label is what our texts use).
            if (item.runs.size() == 1) {
                // The colours multiply channel by channel, so a label at alpha 0.5 also fades an
                // opaque run to 0.5.
                color = {color.r * item.runs[0].color.r, color.g * item.runs[0].color.g,
                         color.b * item.runs[0].color.b, color.a * item.runs[0].color.a};
                bold = item.runs[0].bold;
            } else if (!item.runs.empty()) {
                // The label is drawn with a single font, so the first run's weight stands for all
                // of them.
                bold = item.runs[0].bold;
            }
            Font& font = renderer.font(bold ? "DejaVuSans-Bold" : "DejaVuSans", std::max(item.font_size, 1.f));
            ui.text(font, text, r, color.vec(), text_align(item.align), text_valign(item.valign), item.wrap);
        } else {
            const Texture* tex = sprite_texture(item.sprite);
            if (tex && item.preserve_aspect && tex->width() > 0 && tex->height() > 0) {
                float pic = float(tex->width()) / float(tex->height());
                // Shrinks the longer side to fit the picture and centres it. A square picture in a
                // 200 by 100 box has box ratio 2 against 1, so the width becomes 100 and x moves
                // right by 50.
                if (r.z / r.w > pic) {
                    float w = r.w * pic;
                    r.x += (r.z - w) * 0.5f;
                    r.z = w;
                } else {
                    float hh = r.z / pic;
                    r.y += (r.w - hh) * 0.5f;
                    r.w = hh;
                }
            }
            glm::vec4 c = item.color.vec();
            float amount = std::clamp(item.fill_amount, 0.f, 1.f);
            switch (item.fill) {
            case ImageFill::none: ui.rect(r, c, tex); break;
            case ImageFill::horizontal: ui.fill_horizontal(r, amount, c, tex, {0, 0, 1, 1}, item.fill_from_end); break;
            case ImageFill::radial: ui.fill_radial(r, amount, c, tex, {0, 0, 1, 1}, !item.fill_from_end); break;
            case ImageFill::vertical: {
                // From the bottom up (from the top down with fill_from_end); uv v0 is the top.
                float fh = r.w * amount;
                // The rectangle and its uv range are cut by the same share, so the picture is
                // uncovered and not squashed. At height 80 and amount 0.25 the strip is 20 high:
                // from the top it shows v 0 to 0.25, from the bottom it starts 60 down and shows v
                // 0.75 to 1.
                if (item.fill_from_end) ui.rect({r.x, r.y, r.z, fh}, c, tex, {0, 0, 1, amount});
                else ui.rect({r.x, r.y + r.w - fh, r.z, fh}, c, tex, {0, 1 - amount, 1, 1});
                break;
            }
            }
        }
        ui.pop_scissor();
    }
}

void RenderSystem::draw_ads() {
    // With a provider other than the simulated one the cast gives null, and nothing is drawn here.
    auto* sim = dynamic_cast<ads::SimulatedAds*>(&ads::current());
    if (!sim || !sim->overlay().visible) return;
    const ads::Overlay& ad = sim->overlay();
    UiBatch& ui = renderer_->ui();
    glm::vec2 s = ui.screen_size();
    ui.rect({0, 0, s.x, s.y}, {0.05f, 0.04f, 0.09f, 0.96f});
    // Text follows the screen height down to a floor: 720 pixels give sizes 60 and 20, while below
    // 288 and 504 the minimums of 24 and 14 take over.
    Font& big = renderer_->font("DejaVuSans-Bold", std::max(24.f, s.y / 12));
    Font& small = renderer_->font("DejaVuSans", std::max(14.f, s.y / 36));
    const char* title = ad.kind == ads::OverlayKind::rewarded ? "Iklan berhadiah" : "Iklan";
    ui.text(big, title, {0, s.y * 0.35f, s.x, s.y * 0.15f}, {1, 0.85f, 0.54f, 1}, TextAlign::center,
            TextVAlign::middle, false);
    ui.text(small, "(simulated ad)", {0, s.y * 0.5f, s.x, s.y * 0.08f}, {1, 0.95f, 0.86f, 1}, TextAlign::center,
            TextVAlign::middle, false);
    // With 6 of 30 seconds left the bar is at 0.8. A duration of zero or less counts as done,
    // which also avoids the division.
    float done = ad.duration > 0 ? std::clamp(1 - ad.time_left / ad.duration, 0.f, 1.f) : 1.f;
    glm::vec4 bar{s.x * 0.25f, s.y * 0.62f, s.x * 0.5f, std::max(6.f, s.y / 90)};
    ui.rect(bar, {1, 1, 1, 0.2f});
    ui.fill_horizontal(bar, done, {0.94f, 0.66f, 0.28f, 1});
    // The close button in the corner (a click there ends a rewarded video unwatched).
    glm::vec4 close = ad_close_button(s);
    ui.rect(close, {0.9f, 0.2f, 0.25f, 1});
    ui.text(small, "X", close, {1, 1, 1, 1}, TextAlign::center, TextVAlign::middle, false);
}

glm::vec4 RenderSystem::ad_close_button(Vec2 screen) {
    // On a 1280 by 720 screen b is 45, so the button starts at x 1212.5 and y 22.5, leaving half a
    // button of space to the top and right edges.
    float b = std::max(32.f, screen.y / 16);
    return {screen.x - b * 1.5f, b * 0.5f, b, b};
}

} // namespace lp
