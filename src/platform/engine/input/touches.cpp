/*
 * Turns finger events, which may come several times between two frames, into one list of touches
 * per frame. The event methods only change the finger records; latch compares each record with
 * what it last reported, derives a phase and a movement, and rebuilds the list. A lifted finger
 * stays recorded until latch has reported it as Ended.
 */
#include "platform/engine/input/touches.h"

#include <algorithm>

namespace engine {

// Lifted fingers are skipped, so an id that comes down again before the next latch gets a record
// of its own.
TouchTracker::Finger* TouchTracker::find(int fingerId) {
    auto it = std::find_if(fingers_.begin(), fingers_.end(),
                           [&](const Finger& f) { return f.id == fingerId && !f.lifted; });
    return it == fingers_.end() ? nullptr : &*it;
}

void TouchTracker::down(int fingerId, glm::vec2 position) {
    if (Finger* f = find(fingerId)) {
        f->position = position;
        return;
    }
    fingers_.push_back({fingerId, position, position});
}

void TouchTracker::move(int fingerId, glm::vec2 position) {
    if (Finger* f = find(fingerId))
        f->position = position;
}

void TouchTracker::up(int fingerId, glm::vec2 position) {
    if (Finger* f = find(fingerId)) {
        f->position = position;
        f->lifted = true;
    }
}

void TouchTracker::cancelAll() {
    for (Finger& f : fingers_)
        f.lifted = true;
}

void TouchTracker::latch() {
    touches_.clear();
    for (Finger& f : fingers_) {
        Touch t{f.id, f.position, f.position - f.reported, TouchPhase::Stationary};
        // Tested before lifted: a tap that starts and ends between two latches reports Began now
        // and Ended at the next one.
        if (f.began) {
            t.phase = TouchPhase::Began;
            t.deltaPosition = glm::vec2(0.0f);
            f.began = false;
        } else if (f.lifted) {
            t.phase = TouchPhase::Ended;
            f.ended = true;
        } else if (t.deltaPosition != glm::vec2(0.0f)) {
            t.phase = TouchPhase::Moved;
        }
        f.reported = f.position;
        touches_.push_back(t);
    }
    std::erase_if(fingers_, [](const Finger& f) { return f.ended; });
}

}  // namespace engine
