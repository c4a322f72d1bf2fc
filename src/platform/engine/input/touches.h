#pragma once
// Fingers on the screen. Each finger keeps its id from touching down to
// lifting; a touch reports Began in its first frame and Ended in the frame
// after it lifted, then disappears.

#include <vector>

#include <glm/vec2.hpp>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};  // screen pixels, origin top left, y down
    glm::vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

class TouchTracker {
  public:
    void down(int fingerId, glm::vec2 position);
    void move(int fingerId, glm::vec2 position);
    void up(int fingerId, glm::vec2 position);
    void cancelAll();
    void latch();

    const std::vector<Touch>& touches() const { return touches_; }

  private:
    struct Finger {
        int id;
        glm::vec2 position;
        glm::vec2 reported;  // position at the last latch
        bool began = true;   // not reported yet
        bool lifted = false;
        bool ended = false;  // Ended reported: goes at this latch
    };
    Finger* find(int fingerId);
    std::vector<Finger> fingers_;
    std::vector<Touch> touches_;
};

}  // namespace engine
