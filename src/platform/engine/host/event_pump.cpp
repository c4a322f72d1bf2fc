/*
 * Drains SDL's event queue on each poll(), passing every event to the WindowEvents listeners
 * before noting what it asks of the window. The notes add up in one Requests across polls until
 * the owner clears them; only minimised is also cleared here, by later events.
 */
#include "platform/engine/host/detail/event_pump.h"

#include <SDL.h>

#include "platform/engine/host/window_events.h"

namespace engine {

namespace {

void note(const SDL_Event& e, EventPump::Requests& requests) {
    switch (e.type) {
        case SDL_QUIT:
            requests.closed = true;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                    requests.minimised = true;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SHOWN:
                    requests.minimised = false;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    requests.resized = true;
                    break;
                default:
                    break;
            }
            break;
        case SDL_KEYDOWN:
            // A held key sends repeats, which would ask for the toggle or a screenshot again on
            // later polls.
            if (e.key.repeat)
                break;
            if (e.key.keysym.sym == SDLK_F11 ||
                (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT))) {
                requests.toggleFullscreen = true;
            }
            if (e.key.keysym.sym == SDLK_F12)
                requests.screenshot = true;
            break;
        default:
            break;
    }
}

}  // namespace

void EventPump::poll() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        WindowEvents::dispatch(&event);
        note(event, requests_);
    }
}

void EventPump::waitForEvent(int milliseconds) {
    // With a null event SDL leaves the arrived event in its queue, so the next poll() still
    // handles it.
    SDL_WaitEventTimeout(nullptr, milliseconds);
}

double hostSeconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

void hostSleep(double seconds) {
    // SDL_Delay takes whole milliseconds and the cast drops the fraction, so 0.0167 s asks for 16
    // ms.
    if (seconds > 0.0)
        SDL_Delay(static_cast<Uint32>(seconds * 1000.0));
}

}  // namespace engine
