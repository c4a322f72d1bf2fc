/*
 * Builds a GLSL program from two sources and looks up its uniforms. The constructor compiles each
 * stage behind the shared preamble, links them and keeps only the program. A failure at any step
 * releases the GL objects made so far and throws RenderError. All of it needs a current GL
 * context, the destructor included.
 */
#include "platform/engine/render/gl_program.h"

#include <epoxy/gl.h>

#include <optional>

#include "platform/engine/render/render_error.h"

namespace engine::detail {
namespace {

// The first non-empty line of a driver log, trimmed.
std::string firstLine(std::string log) {
    // For example, a log of a blank line, then "error: x", then more lines gives "error: x".
    const auto start = log.find_first_not_of(" \t\r\n");
    if (start == std::string::npos)
        return "no message from the driver";
    log = log.substr(start);
    const auto end = log.find_first_of("\r\n");
    return end == std::string::npos ? log : log.substr(0, end);
}

// Shaders and programs report their state and log through functions of the same shape.
using StateQuery = void(GLAPIENTRY*)(GLuint object, GLenum name, GLint* value);
using LogQuery = void(GLAPIENTRY*)(GLuint object, GLsizei size, GLsizei* length, GLchar* log);

// Empty when `status` (compile or link) of a shader or program is set, else
// the first line of its driver log.
std::optional<std::string> failure(GLuint object, GLenum status, StateQuery query,
                                   LogQuery readLog) {
    GLint ok = GL_FALSE;
    query(object, status, &ok);
    if (ok == GL_TRUE)
        return std::nullopt;
    GLint length = 0;
    query(object, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    readLog(object, length, nullptr, log.data());
    return firstLine(log);
}

// The caller owns the returned shader. When this throws, no shader is left behind.
GLuint compile(GLenum stage, const std::string& source, const std::string& program) {
    const char* stageName = stage == GL_VERTEX_SHADER ? "vertex" : "fragment";
    // GLSL wants #version ahead of everything else, and the preamble already holds that place.
    if (source.starts_with("#version")) {
        throw RenderError("shader '" + program + "' (" + stageName +
                          ") has its own #version line; the engine's preamble gives it");
    }
    GLuint shader = glCreateShader(stage);
    // GL joins the two strings into one source. Null lengths mean that both end at their
    // terminating zero.
    const char* texts[] = {kGlslPreamble, source.c_str()};
    glShaderSource(shader, 2, texts, nullptr);
    glCompileShader(shader);
    if (const auto error = failure(shader, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog)) {
        glDeleteShader(shader);
        throw RenderError("shader '" + program + "' (" + stageName +
                          ") does not compile: " + *error);
    }
    return shader;
}

}  // namespace

GlProgram::GlProgram(std::string name, const std::string& vertexSource,
                     const std::string& fragmentSource)
    : name_(std::move(name)) {
    const GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, name_);
    GLuint fs = 0;
    // The destructor does not run for an object whose constructor throws, so the vertex shader has
    // to be released here.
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
    // GL keeps an attached shader until its program is deleted, so marking both now covers a good
    // link and a failed one alike.
    glDeleteShader(vs);
    glDeleteShader(fs);
    if (const auto error = failure(id_, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog)) {
        glDeleteProgram(id_);
        throw RenderError("shader '" + name_ + "' does not link: " + *error);
    }
    ++linked_;
}

GlProgram::~GlProgram() {
    glDeleteProgram(id_);
}

void GlProgram::use() const {
    glUseProgram(id_);
}

// Misses are cached too: an unknown name stores -1, so the driver is asked just once for each
// name.
int GlProgram::uniform(const std::string& name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end())
        return it->second;
    const int location = glGetUniformLocation(id_, name.c_str());
    uniforms_.emplace(name, location);
    return location;
}

}  // namespace engine::detail
