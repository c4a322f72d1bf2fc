#pragma once
// What a UI widget learns about the pointer that clicked it.

#include <glm/vec2.hpp>

namespace engine {

struct PointerEvent {
    int pointerId = -1;             // -1 the mouse, else the finger's id
    glm::vec2 position{0.0f};       // screen pixels, origin top left, y down
    glm::vec2 pressPosition{0.0f};  // where the press began
    bool touch = false;
};

}  // namespace engine
