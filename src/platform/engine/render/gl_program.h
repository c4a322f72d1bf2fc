#pragma once
// Internal to the renderer: one linked GLSL program with cached uniform
// locations. Compile and link failures throw RenderError naming the program
// and the stage, with the driver's first message line.

#include <string>
#include <unordered_map>

namespace engine::detail {

// The first line of every shader stage, put in front of each source: sources
// start after it (a GLES build changes only this).
inline constexpr const char* kGlslPreamble = "#version 330 core\n";

class GlProgram {
  public:
    GlProgram(std::string name, const std::string& vertexSource, const std::string& fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    const std::string& name() const { return name_; }
    unsigned id() const { return id_; }
    void use() const;
    // -1 when the program has no such active uniform.
    int uniform(const std::string& name);

    // Programs linked so far in this process (to see that none is linked
    // while a frame is drawn once the programs are warm).
    static long linkedCount() { return linked_; }

  private:
    std::string name_;
    unsigned id_ = 0;
    std::unordered_map<std::string, int> uniforms_;
    static inline long linked_ = 0;
};

}  // namespace engine::detail
