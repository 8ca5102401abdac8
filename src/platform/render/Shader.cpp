/*
 * Builds a GL program from a vertex and a fragment source and sets its uniforms by name. The
 * constructor stores the program id only after both parts compile and link, so a zero id marks
 * failure for the destructor and the uniform lookup. The setters write to whichever program is
 * current in GL, so use() has to come before set().
 */
#include "platform/render/Shader.h"

#include "platform/core/Log.h"
#include "platform/render/Gl.h"

#include <glm/gtc/type_ptr.hpp>

#include <vector>

namespace lp {
namespace {

GLuint compile(const std::string& name, GLenum kind, std::string_view body) {
    std::string source(Shader::version_prefix());
    source += body;
    GLuint s = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // The log length can be 0. At least one zeroed byte keeps msg a terminated string that can
        // be logged.
        std::vector<char> msg(std::size_t(len > 1 ? len : 1));
        glGetShaderInfoLog(s, GLsizei(msg.size()), nullptr, msg.data());
        log::error("Shader '{}' ({} part) does not compile: {}", name, kind == GL_VERTEX_SHADER ? "vertex" : "fragment",
                   msg.data());
        glDeleteShader(s);
        return 0;
    }
    return s;
}

} // namespace

std::string_view Shader::version_prefix() {
#ifdef LAMPION_GLES
    return "#version 300 es\nprecision highp float;\nprecision mediump int;\n";
#else
    return "#version 330 core\n";
#endif
}

Shader::Shader(std::string name, std::string_view vertex_source, std::string_view fragment_source)
    : name_(std::move(name)) {
    GLuint vs = compile(name_, GL_VERTEX_SHADER, vertex_source);
    GLuint fs = compile(name_, GL_FRAGMENT_SHADER, fragment_source);
    // Both parts are compiled before this test, so one run logs the errors of both. Whichever part
    // did compile is freed here.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Deleting an attached shader only marks it; GL frees it together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char msg[1024] = {};
        glGetProgramInfoLog(p, sizeof msg, nullptr, msg);
        log::error("Shader '{}' does not link: {}", name_, msg);
        glDeleteProgram(p);
        return;
    }
    program_ = p;
}

Shader::~Shader() {
    if (program_) glDeleteProgram(program_);
}

void Shader::use() const { glUseProgram(program_); }

int Shader::location(const char* uniform) {
    auto it = locations_.find(uniform);
    if (it != locations_.end()) return it->second;
    // A miss is cached as -1 too, so GL is asked once per name. Entries cannot go stale, because
    // program_ does not change after construction.
    int loc = program_ ? glGetUniformLocation(program_, uniform) : -1;
    locations_.emplace(uniform, loc);
    return loc;
}

void Shader::set(const char* u, int v) {
    if (int l = location(u); l >= 0) glUniform1i(l, v);
}
void Shader::set(const char* u, float v) {
    if (int l = location(u); l >= 0) glUniform1f(l, v);
}
void Shader::set(const char* u, const glm::vec2& v) {
    if (int l = location(u); l >= 0) glUniform2fv(l, 1, glm::value_ptr(v));
}
void Shader::set(const char* u, const glm::vec3& v) {
    if (int l = location(u); l >= 0) glUniform3fv(l, 1, glm::value_ptr(v));
}
void Shader::set(const char* u, const glm::vec4& v) {
    if (int l = location(u); l >= 0) glUniform4fv(l, 1, glm::value_ptr(v));
}
void Shader::set(const char* u, const glm::mat4& v) {
    // No transpose: glm stores matrices column by column, as GL reads them.
    if (int l = location(u); l >= 0) glUniformMatrix4fv(l, 1, GL_FALSE, glm::value_ptr(v));
}
void Shader::set_array(const char* u, const glm::vec4* v, int count) {
    // count is tested before v[0] is touched, so an empty array may come with a null pointer.
    if (int l = location(u); l >= 0 && count > 0) glUniform4fv(l, count, glm::value_ptr(v[0]));
}

} // namespace lp
