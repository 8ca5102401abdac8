#pragma once
// One compiled GL program. Sources are written once for both GL 3.3 core and GLES 3:
// they carry no #version line, and the right one is put in front when compiling.
#include <glm/glm.hpp>

#include <string>
#include <string_view>
#include <unordered_map>

namespace lp {

class Shader {
public:
    // The line put in front of every source on this build ("#version 330 core" or
    // "#version 300 es" plus precision).
    static std::string_view version_prefix();

    // An empty shader (ok() false) when compiling or linking fails; the log says why.
    Shader(std::string name, std::string_view vertex_source, std::string_view fragment_source);
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    bool ok() const { return program_ != 0; }
    const std::string& name() const { return name_; }
    void use() const;

    // Setting a uniform the program does not have is a no-op (GL drops unused ones).
    void set(const char* uniform, int v);
    void set(const char* uniform, float v);
    void set(const char* uniform, const glm::vec2& v);
    void set(const char* uniform, const glm::vec3& v);
    void set(const char* uniform, const glm::vec4& v);
    void set(const char* uniform, const glm::mat4& v);
    void set_array(const char* uniform, const glm::vec4* v, int count);

private:
    int location(const char* uniform);

    std::string name_;
    unsigned program_ = 0;
    std::unordered_map<std::string, int> locations_;
};

} // namespace lp
