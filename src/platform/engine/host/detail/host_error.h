#pragma once
// A fault of the host: no display to open a window on, or a window or GL
// context SDL could not make. One line; the runners print it and exit.

#include "platform/engine/detail/internal_only.h"

#include <stdexcept>
#include <string>

namespace engine {

class HostError : public std::runtime_error {
  public:
    explicit HostError(const std::string& line) : std::runtime_error(line) {}
};

}  // namespace engine
