/*
 * Draws a debug window with Dear ImGui over the game's own SDL window and GL context. The
 * constructor sets up the ImGui context and two backends and keeps in ready_ whether both started;
 * event handling and drawing do nothing without it. record_frame fills a ring of frame times that
 * draw turns into a graph, and entity_tree sets selected_, whose fields draw shows below the tree.
 */
#include "platform/window/DebugOverlay.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/window/Window.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <algorithm>

namespace lp {

DebugOverlay::DebugOverlay(Window& window) : window_(window) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // no imgui.ini left in the player's folder
    ImGui::StyleColorsDark();
    SDL_Window* w = window.sdl_window();
    // The window's GL context must already be current on this thread. If this step fails, the &&
    // below skips the renderer's set-up.
    ready_ = ImGui_ImplSDL2_InitForOpenGL(w, SDL_GL_GetCurrentContext());
#ifdef LAMPION_GLES
    ready_ = ready_ && ImGui_ImplOpenGL3_Init("#version 300 es");
#else
    ready_ = ready_ && ImGui_ImplOpenGL3_Init("#version 330 core");
#endif
    if (!ready_) log::warn("The debug overlay could not start; F3 does nothing");
}

DebugOverlay::~DebugOverlay() {
    if (ready_) {
        // Shut down in reverse order of the set-up, and before the ImGui context that holds the
        // backends' state.
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
    }
    ImGui::DestroyContext();
}

void DebugOverlay::process_event(const void* e) {
    if (ready_) ImGui_ImplSDL2_ProcessEvent(static_cast<const SDL_Event*>(e));
}

// ImGui renews these flags only when a new frame begins, so after closing they could stay set;
// testing visible_ keeps a hidden overlay from holding on to the input.
bool DebugOverlay::wants_mouse() const { return visible_ && ready_ && ImGui::GetIO().WantCaptureMouse; }
bool DebugOverlay::wants_keyboard() const { return visible_ && ready_ && ImGui::GetIO().WantCaptureKeyboard; }

void DebugOverlay::record_frame(float ms) {
    // Overwrites the oldest time; after slot 179, (179 + 1) % 180 leads back to 0.
    frame_ms_[next_] = ms;
    next_ = (next_ + 1) % frame_ms_.size();
}

void DebugOverlay::entity_tree(Entity* e) {
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (e->children().empty()) flags |= ImGuiTreeNodeFlags_Leaf;
    if (selected_.get() == e) flags |= ImGuiTreeNodeFlags_Selected;
    if (!e->active_in_hierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(140, 140, 140, 255));
    // The entity's address serves as the widget's id, so entities with the same name open and
    // close separately.
    bool open = ImGui::TreeNodeEx(static_cast<void*>(e), flags, "%s", e->name().c_str());
    // Popped before the children are drawn, so each entity's colour depends on its own state.
    if (!e->active_in_hierarchy()) ImGui::PopStyleColor();
    // Asks about the item drawn last, so it must come before the children add theirs.
    if (ImGui::IsItemClicked()) selected_ = e;
    if (open) {
        for (Entity* c : e->children()) entity_tree(c);
        // ImGui wants the pop only for a node that reported itself open.
        ImGui::TreePop();
    }
}

void DebugOverlay::draw(Engine& engine, const RenderStats& stats) {
    if (!visible_ || !ready_) return;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    // A fixed first size: an auto-sized window would be hidden on its first frame.
    ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(380, 560), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Lampion debug (F3)")) {
        std::array<float, 180> ordered{};
        // Unrolls the ring with the oldest time first: with next_ at 5, ordered[0] is slot 5 and
        // ordered[179] is slot (5 + 179) % 180 = 4, the newest.
        for (std::size_t i = 0; i < frame_ms_.size(); ++i) ordered[i] = frame_ms_[(next_ + i) % frame_ms_.size()];
        float worst = *std::max_element(ordered.begin(), ordered.end());
        float last = ordered.back();
        ImGui::Text("frame %.2f ms (%.0f fps), worst %.2f ms", last, last > 0 ? 1000.f / last : 0.f, worst);
        // The scale reaches at least 33 ms, so small variations stay small, and grows when a frame
        // took longer.
        ImGui::PlotLines("##frames", ordered.data(), int(ordered.size()), 0, nullptr, 0, std::max(33.f, worst),
                         ImVec2(-1, 60));
        ImGui::Text("scene %s: %zu entities", engine.active_scene_name().c_str(), engine.scene().entity_count());
        ImGui::Text("draw calls %d, batches %d, meshes %d", stats.draw_calls, stats.batches, stats.meshes);
        ImGui::Separator();
        if (ImGui::BeginChild("tree", ImVec2(0, 200), true)) {
            for (Entity* r : engine.scene().roots()) entity_tree(r);
        }
        // ImGui wants EndChild and End called whatever the matching Begin returned.
        ImGui::EndChild();
        // Read after the tree is drawn, so a click shows the new entity in the same frame.
        if (Entity* e = selected_.get()) {
            ImGui::Text("%s", e->path().c_str());
            Vec3 p = e->position();
            ImGui::Text("position %.2f %.2f %.2f", p.x, p.y, p.z);
            for (const auto& b : e->components()) {
                const ClassInfo* cls = b->class_info();
                if (!cls) continue;
                if (ImGui::CollapsingHeader(cls->name.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
                    std::string text = reflect::fields_to_json(*cls, b.get()).dump(2);
                    ImGui::TextUnformatted(text.c_str());
                }
            }
        }
    }
    ImGui::End();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

} // namespace lp
