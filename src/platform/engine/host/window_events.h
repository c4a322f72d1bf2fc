#pragma once
// Raw window events for the subsystems that read them (input). The host's
// event pump hands every event to each listener, in the order they were
// added, before the frame that follows. The pointer is an
// `const SDL_Event*`; it is passed untyped so that no public header needs SDL.

#include <functional>

namespace engine {

using SdlEventSink = std::function<void(const void* sdlEvent)>;

class WindowEvents {
  public:
    // Returns a token for removeListener.
    static int addListener(SdlEventSink sink);
    // Unknown tokens are ignored.
    static void removeListener(int token);

    // Used by the windowed runner: hands one event to every listener.
    static void dispatch(const void* sdlEvent);
};

}  // namespace engine
