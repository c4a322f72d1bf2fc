/*
 * Keeps one listener list behind service<Listeners>() and hands each dispatched event to a
 * snapshot of it. A listener removed during a dispatch is therefore still called for that event,
 * and one added then first hears the next.
 */
#include "platform/engine/host/window_events.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/engine/engine.h"

namespace engine {
namespace {

struct Listeners {
    std::vector<std::pair<int, SdlEventSink>> sinks;
    int lastToken = 0;
};

Listeners& listeners() {
    return service<Listeners>();
}

}  // namespace

int WindowEvents::addListener(SdlEventSink sink) {
    auto& all = listeners();
    // Tokens count up from 1 and are not reused, so a stale token can't remove a later listener.
    all.sinks.emplace_back(++all.lastToken, std::move(sink));
    return all.lastToken;
}

void WindowEvents::removeListener(int token) {
    std::erase_if(listeners().sinks, [token](const auto& entry) { return entry.first == token; });
}

void WindowEvents::dispatch(const void* sdlEvent) {
    // A copy: a listener may add or remove listeners while handling the event.
    auto sinks = listeners().sinks;
    for (auto& [token, sink] : sinks)
        sink(sdlEvent);
}

}  // namespace engine
