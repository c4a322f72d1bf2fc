#pragma once
// Held / went-down / went-up state of a set of buttons. Changes arrive at any
// time between frames; latch() at the start of a frame turns them into this
// frame's edges, so a press and release between two frames still shows as a
// press and a release.

#include <bitset>
#include <cstddef>

namespace engine {

template <std::size_t N>
class ButtonStates {
  public:
    void set(std::size_t button, bool down) {
        if (button >= N || raw_[button] == down)
            return;
        raw_[button] = down;
        (down ? pendingDown_ : pendingUp_)[button] = true;
    }
    void latch() {
        held_ = raw_;
        down_ = pendingDown_;
        up_ = pendingUp_;
        pendingDown_.reset();
        pendingUp_.reset();
    }
    // Lets go of everything (lost focus, unplugged device).
    void releaseAll() {
        for (std::size_t i = 0; i < N; ++i)
            set(i, false);
    }

    bool held(std::size_t button) const { return button < N && held_[button]; }
    bool down(std::size_t button) const { return button < N && down_[button]; }
    bool up(std::size_t button) const { return button < N && up_[button]; }
    bool anyHeld() const { return held_.any(); }
    bool anyDown() const { return down_.any(); }

  private:
    std::bitset<N> raw_, pendingDown_, pendingUp_;
    std::bitset<N> held_, down_, up_;
};

}  // namespace engine
