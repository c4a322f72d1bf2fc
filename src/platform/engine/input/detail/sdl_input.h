#pragma once
// Turns the window's SDL events into Input's own calls, and opens the game
// controllers and the accelerometer SDL reports. Listens to the window's
// events for as long as it lives. No SDL type appears here.

#include "platform/engine/detail/internal_only.h"

#include <memory>

namespace engine {

class Input;

class SdlInputBridge {
  public:
    explicit SdlInputBridge(Input& input);
    ~SdlInputBridge();
    SdlInputBridge(const SdlInputBridge&) = delete;

    // One `const SDL_Event*`.
    void handle(const void* sdlEvent);

  private:
    struct Devices;
    Input& input_;
    std::unique_ptr<Devices> devices_;
    int listenerToken_;
};

}  // namespace engine
