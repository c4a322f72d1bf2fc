#include "platform/engine/render/gl_program.h"

#include <epoxy/gl.h>

#include "platform/engine/render/render_error.h"

namespace engine::detail {
namespace {

// The first non-empty line of a driver log, trimmed.
std::string firstLine(std::string log) {
    const auto start = log.find_first_not_of(" \t\r\n");
    if (start == std::string::npos)
        return "no message from the driver";
    log = log.substr(start);
    const auto end = log.find_first_of("\r\n");
    return end == std::string::npos ? log : log.substr(0, end);
}

GLuint compile(GLenum stage, const std::string& source, const std::string& program) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        std::string log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        glDeleteShader(shader);
        throw RenderError("shader '" + program + "' (" +
                          (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                          ") does not compile: " + firstLine(log));
    }
    return shader;
}

}  // namespace

GlProgram::GlProgram(std::string name, const std::string& vertexSource,
                     const std::string& fragmentSource)
    : name_(std::move(name)) {
    const GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, name_);
    GLuint fs = 0;
    try {
        fs = compile(GL_FRAGMENT_SHADER, fragmentSource, name_);
    } catch (...) {
        glDeleteShader(vs);
        throw;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(id_, GL_INFO_LOG_LENGTH, &length);
        std::string log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
        glGetProgramInfoLog(id_, length, nullptr, log.data());
        glDeleteProgram(id_);
        throw RenderError("shader '" + name_ + "' does not link: " + firstLine(log));
    }
}

GlProgram::~GlProgram() {
    glDeleteProgram(id_);
}

void GlProgram::use() const {
    glUseProgram(id_);
}

int GlProgram::uniform(const std::string& name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end())
        return it->second;
    const int location = glGetUniformLocation(id_, name.c_str());
    uniforms_.emplace(name, location);
    return location;
}

}  // namespace engine::detail
