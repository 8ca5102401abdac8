/*
 * Holds the GLSL text of the built-in shaders and a table that maps names to compiled shaders and
 * their drawing flags. The constructor joins shared pieces such as the fog function with each
 * fragment body and passes the result to add(), which stores a shader only if it compiled and
 * linked. One failure clears ok_ but does not stop the others from being built. find() then hands
 * out pointers into the table.
 */
#include "platform/render/ShaderLibrary.h"

#include "platform/core/Log.h"

#include <algorithm>

namespace lp {
namespace {

// Meshes: the per-copy model matrix arrives as an instanced attribute (slots 4..7).
constexpr std::string_view kMeshVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in mat4 a_model;
uniform mat4 u_view_projection;
uniform vec4 u_uv_transform;  // scale xy, offset zw
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
void main() {
    vec4 world = a_model * vec4(a_position, 1.0);
    mat3 m = mat3(a_model);
    // Cofactor matrix: the normal transform without a per-vertex inverse; the sign
    // keeps normals outwards on mirrored copies.
    mat3 cof = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    float det = dot(m[0], cof[0]);
    v_normal = cof * a_normal * (det < 0.0 ? -1.0 : 1.0);
    v_world = world.xyz;
    v_uv = a_uv * u_uv_transform.xy + u_uv_transform.zw;
    v_color = a_color;
    gl_Position = u_view_projection * world;
}
)";

// f is the share of the surface colour that remains: 1 up to the start distance, 0 from the end
// on. With a range of 10 to 30, a point 20 away gives (30 - 20) / 20 = 0.5. The lower limit on
// span avoids a division by zero when start and end are equal.
constexpr std::string_view kFog = R"(
uniform vec3 u_camera;
uniform vec4 u_fog_color;
uniform vec2 u_fog_range;  // start, end
uniform int u_fog_on;
vec3 apply_fog(vec3 c, vec3 world) {
    if (u_fog_on == 0) return c;
    float d = distance(world, u_camera);
    float span = max(u_fog_range.y - u_fog_range.x, 0.0001);
    float f = clamp((u_fog_range.y - d) / span, 0.0, 1.0);
    return mix(u_fog_color.rgb, c, f);
}
)";

// Needs apply_fog placed in front of it. Point lights fade with the square of the remaining range:
// at distance 5 with range 10, fall is 0.5 and the light counts 0.25. The loop bound equals the
// array size, so a larger u_light_count cannot index past the end. u_sun_direction is not
// normalized here; a longer vector would brighten the sun.
constexpr std::string_view kLitFragment = R"(
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
uniform vec4 u_color;
uniform sampler2D u_texture;
uniform vec3 u_ambient;
uniform vec3 u_sun_direction;  // the way the light travels
uniform vec3 u_sun_color;
uniform int u_light_count;
uniform vec4 u_light_position[8];  // xyz, range
uniform vec4 u_light_color[8];     // rgb already times intensity
uniform float u_alpha_scale;       // 1 for blended materials, 0 forces opaque
out vec4 o_color;
void main() {
    vec4 base = u_color * v_color * texture(u_texture, v_uv);
    vec3 n = normalize(v_normal);
#ifdef TWO_SIDED
    if (!gl_FrontFacing) n = -n;
#endif
    vec3 light = u_ambient + u_sun_color * max(dot(n, -u_sun_direction), 0.0);
    for (int i = 0; i < 8; ++i) {
        if (i >= u_light_count) break;
        vec3 to_light = u_light_position[i].xyz - v_world;
        float d = length(to_light);
        float range = max(u_light_position[i].w, 0.0001);
        float fall = clamp(1.0 - d / range, 0.0, 1.0);
        float lambert = max(dot(n, to_light / max(d, 0.0001)), 0.0);
        light += u_light_color[i].rgb * fall * fall * lambert;
    }
    vec3 c = apply_fog(base.rgb * light, v_world);
    o_color = vec4(c, mix(1.0, base.a, u_alpha_scale));
}
)";

// Shares the mesh vertex shader, so v_normal arrives but is not read. The final mix picks the
// alpha: scale 0 gives 1 whatever the texture holds, scale 1 keeps base.a.
constexpr std::string_view kUnlitFragment = R"(
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
uniform vec4 u_color;
uniform sampler2D u_texture;
uniform float u_alpha_scale;
out vec4 o_color;
void main() {
    vec4 base = u_color * v_color * texture(u_texture, v_uv);
    o_color = vec4(apply_fog(base.rgb, v_world), mix(1.0, base.a, u_alpha_scale));
}
)";

// The sky: one triangle over the whole screen, coloured by the view direction's height.
constexpr std::string_view kSkyVertex = R"(
out vec2 v_ndc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    v_ndc = p;
    gl_Position = vec4(p, 1.0, 1.0);  // on the far plane: drawn only where nothing is
}
)";

// The view direction runs from the pixel's point on the near plane (z -1) to its point on the far
// plane (z 1), each divided by w to undo the projection. Both branches give the horizon colour at
// h = 0, so there is no seam. Negating h below the horizon matters, since pow is undefined for a
// negative base. The exponent makes the colour leave the horizon quickly: h = 0.25 is already
// about 0.44 of the way to the top colour.
constexpr std::string_view kSkyFragment = R"(
in vec2 v_ndc;
uniform mat4 u_inverse_view_projection;
uniform vec4 u_sky_top;
uniform vec4 u_sky_horizon;
uniform vec4 u_sky_bottom;
out vec4 o_color;
void main() {
    vec4 a = u_inverse_view_projection * vec4(v_ndc, -1.0, 1.0);
    vec4 b = u_inverse_view_projection * vec4(v_ndc, 1.0, 1.0);
    vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
    float h = dir.y;
    vec4 c = h >= 0.0 ? mix(u_sky_horizon, u_sky_top, pow(h, 0.6)) : mix(u_sky_horizon, u_sky_bottom, pow(-h, 0.6));
    o_color = vec4(c.rgb, 1.0);
}
)";

// Sprites, lines, particles, world text and the UI share one vertex: position, uv, colour.
constexpr std::string_view kSpriteVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
uniform mat4 u_view_projection;
out vec3 v_world;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_world = a_position;
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_view_projection * vec4(a_position, 1.0);
}
)";

// The texture is sampled even for plain-colour vertices, because a lookup inside a branch that
// differs between pixels has undefined derivatives. The discard limit lies below 1/255 (about
// 0.0039), so the faintest 8-bit alpha is still drawn.
constexpr std::string_view kSpriteFragment = R"(
in vec3 v_world;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
out vec4 o_color;
void main() {
    vec4 t = texture(u_texture, v_uv);
    // uv below -1 marks plain-colour vertices (see SpriteList).
    vec4 c = v_color * (v_uv.x < -1.0 ? vec4(1.0) : t);
    if (c.a <= 0.002) discard;
    o_color = vec4(apply_fog(c.rgb, v_world), c.a);
}
)";

// Order matters to callers: GLSL needs a function declared before its first use, so the fog text
// goes ahead of the body.
std::string join(std::string_view a, std::string_view b, std::string_view c = {}) {
    std::string s(a);
    s += b;
    s += c;
    return s;
}

} // namespace

ShaderLibrary::ShaderLibrary() {
    const std::string lit = join(kFog, kLitFragment);
    const std::string unlit = join(kFog, kUnlitFragment);
    // &= does not short-circuit, so each add() runs even after a failure. The three flags are lit,
    // double_sided and transparent.
    ok_ &= add("Lit", kMeshVertex, lit, true, false, false);
    ok_ &= add("Unlit", kMeshVertex, unlit, false, false, false);
    // The define must precede the #ifdef in the lit body. The #version line still ends up first,
    // because Shader puts it in front of the whole text.
    ok_ &= add("KolvekDev/DoubleSideKolvekDev", kMeshVertex, join("#define TWO_SIDED 1\n", lit), true, true, false);
    ok_ &= add("Unlit/Transparent", kMeshVertex, unlit, false, false, true);
    // Needs a draw of three vertices and no attributes: ids 0, 1 and 2 become (-1, -1), (3, -1)
    // and (-1, 3), a triangle that covers the screen. Its depth equals the far value, so a strict
    // less-than test against a buffer cleared to 1 would reject it.
    ok_ &= add("Sky", kSkyVertex, kSkyFragment, false, true, false);
    ok_ &= add("Sprite", kSpriteVertex, join(kFog, kSpriteFragment), false, true, true);
    // Same sources as "Sprite" but a separate program, so each keeps its own uniform values, such
    // as the matrix and the fog switch.
    ok_ &= add("UI", kSpriteVertex, join(kFog, kSpriteFragment), false, true, true);
}

bool ShaderLibrary::add(std::string name, std::string_view vertex, std::string_view fragment, bool lit,
                        bool double_sided, bool transparent) {
    auto shader = std::make_unique<Shader>(name, vertex, fragment);
    if (!shader->ok()) return false;
    // Reached only after a successful build, so a failed replacement leaves the old entry in
    // place. A successful one destroys the old Shader: pointers to the ShaderEntry stay valid,
    // pointers to the Shader inside it do not.
    ShaderEntry& e = entries_[name];
    e.shader = std::move(shader);
    e.lit = lit;
    e.double_sided = double_sided;
    e.transparent = transparent;
    return true;
}

// The pointer survives later add() calls, since an unordered_map does not move its elements when
// it grows.
ShaderEntry* ShaderLibrary::find(std::string_view name) {
    auto it = entries_.find(std::string(name));
    return it == entries_.end() ? nullptr : &it->second;
}

std::vector<std::string> ShaderLibrary::names() const {
    std::vector<std::string> out;
    for (const auto& [n, e] : entries_) out.push_back(n);
    // Hash order is unspecified; sorting gives callers a stable list.
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace lp
