/*
 * Answers size and scale queries from one ScreenState kept as an engine service, so the values
 * start afresh with a new engine and every call that touches them needs an engine to exist. The
 * window's values win while there is one; otherwise the headless size applies, with a scale of 1.
 */
#include "platform/engine/host/screen.h"

#include <stdexcept>
#include <string>

#include "platform/engine/engine.h"

namespace engine {
namespace {

struct ScreenState {
    int headlessWidth = Screen::kDefaultWidth;
    int headlessHeight = Screen::kDefaultHeight;
    bool window = false;
    int windowWidth = 0;
    int windowHeight = 0;
    float dpi = 1.0f;
};

ScreenState& state() {
    return service<ScreenState>();
}

}  // namespace

int Screen::width() {
    return state().window ? state().windowWidth : state().headlessWidth;
}
int Screen::height() {
    return state().window ? state().windowHeight : state().headlessHeight;
}
float Screen::dpiScale() {
    return state().window ? state().dpi : 1.0f;
}
bool Screen::hasWindow() {
    return state().window;
}

void Screen::setHeadlessSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        throw std::invalid_argument("Screen::setHeadlessSize: size must be positive, got " +
                                    std::to_string(width) + "x" + std::to_string(height));
    }
    // Stored even while a window is open, but width() and height() show it only once hasWindow is
    // false.
    state().headlessWidth = width;
    state().headlessHeight = height;
}

void Screen::setWindowState(bool hasWindow, int width, int height, float dpiScale) {
    state().window = hasWindow;
    state().windowWidth = width;
    state().windowHeight = height;
    // A zero, negative or NaN scale becomes 1, so dpiScale() stays positive.
    state().dpi = dpiScale > 0.0f ? dpiScale : 1.0f;
}

}  // namespace engine
