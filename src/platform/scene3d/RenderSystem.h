#pragma once
// Draws the scene once a frame, after the end of frame: every render-to-picture
// camera into its picture, then the main camera to the screen with the sky, fog and
// lights of the scene, everything active that renders, the camera effects, the UI on
// top and a simulated ad over all of it. Headless (or before a window gave it a GL
// context) it draws nothing, but the camera effects still tick.
#include "platform/core/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/scene3d/RenderCache.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace lp {

class Camera;
struct UiDrawList;

class RenderSystem : public Subsystem {
public:
    int order() const override { return 1000; }  // draws after every other subsystem
    void on_engine_start(Engine& engine) override { engine_ = &engine; }
    void end_of_frame(const Time& time) override;
    void draw(const Time& time) override;

    // Makes the GPU side; the window's GL context must be current. False when the
    // built-in shaders did not compile (the log says which).
    bool attach_gpu();
    bool attached() const { return renderer_ != nullptr; }
    Renderer* renderer() { return renderer_.get(); }
    // Draws the last frame again (for a screenshot of what is on screen now).
    void redraw();

    // What the last frame cost: draw calls and batches.
    const RenderStats& stats() const { return stats_; }
    // The picture of a render-to-picture camera by its entity's name; UI images show it
    // with the sprite name "camera:NAME". nullptr when there is none.
    const Texture* camera_texture(const std::string& camera_name) const;

    // Puts a UI draw list into the renderer's 2D layer (public for the tests).
    static void draw_ui_list(Renderer& renderer, const UiDrawList& list,
                             const std::function<const Texture*(const std::string&)>& sprite_texture);

    // Where a simulated ad's close button is: x, y from the top-left, width, height.
    static glm::vec4 ad_close_button(Vec2 screen);

private:
    FrameSetup frame_setup(const Camera* camera);
    void submit_scene();
    void draw_overlays();
    void draw_ads();
    const Texture* ui_texture(const std::string& sprite);

    Engine* engine_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<RenderCache> cache_;
    struct Target {
        std::string name;
        std::unique_ptr<RenderTarget> target;
        bool seen = false;
    };
    std::map<std::uint64_t, Target> targets_;  // by the camera's object id
    std::vector<PointLight> lights_;
    DirectionalLight sun_;
    bool have_sun_ = false;
    RenderStats stats_;
};

} // namespace lp
