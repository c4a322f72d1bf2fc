#pragma once
// A fault the renderer cannot draw past (a missing font, a shader that does not
// compile, no display). The message is one line naming the file or shader and
// the cause; the runners print it and exit non-zero.

#include <stdexcept>
#include <string>

namespace engine {

class RenderError : public std::runtime_error {
  public:
    explicit RenderError(const std::string& line) : std::runtime_error(line) {}
};

}  // namespace engine
