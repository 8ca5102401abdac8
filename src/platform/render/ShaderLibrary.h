#pragma once
// Shaders found by name, as materials and scene files name them. Built in:
//   "Lit"                            sun + ambient + up to 8 lantern point lights, fog
//   "Unlit"                          colour x texture, fog
//   "KolvekDev/DoubleSideKolvekDev"  lit, textured, both faces drawn (skins, banners)
//   "Unlit/Transparent"              unlit, blended, no depth write
//   "Sky"                            the gradient behind everything
//   "Sprite"                         camera-facing pictures, lines, particles, world text
//   "UI"                             the 2D batch in pixels
#include "platform/render/Shader.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lp {

struct ShaderEntry {
    std::unique_ptr<Shader> shader;
    bool lit = false;
    bool double_sided = false;
    bool transparent = false;
};

class ShaderLibrary {
public:
    // Compiles the built-in shaders; needs a current GL context. ok() is false when
    // any of them failed (the log names it).
    ShaderLibrary();

    bool ok() const { return ok_; }
    // nullptr for an unknown name.
    ShaderEntry* find(std::string_view name);
    // Adds (or replaces) a shader under a name; false when it does not compile.
    bool add(std::string name, std::string_view vertex, std::string_view fragment, bool lit, bool double_sided,
             bool transparent);
    std::vector<std::string> names() const;

private:
    std::unordered_map<std::string, ShaderEntry> entries_;
    bool ok_ = true;
};

} // namespace lp
