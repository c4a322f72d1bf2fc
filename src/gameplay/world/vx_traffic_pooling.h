#pragma once
// The traffic of a highway scene: every traffic car is made once, inactive,
// when the scene starts; once the run has started, each frame every car more
// than 15 m behind or 325 m ahead of "VX_CarCamera" is put back 150-299 m
// ahead on a random lane. A car placed onto another stays hidden until it is
// passed and recycled again. In the two-way mode lanes at x <= 0 carry
// oncoming traffic.

#include <vector>

#include "platform/engine.h"

namespace engine {
class BoxCollider;
}

namespace gameplay {

class VX_TrafficCar;

struct TrafficCars {
    engine::Ref<engine::SceneObject> trafficCar;  // a template with a VX_TrafficCar
    int frequence = 1;                            // copies in the pool
};

class VX_TrafficPooling : public engine::Behaviour<VX_TrafficPooling> {
  public:
    static constexpr float kBehindLimit = 15.0f;
    static constexpr float kAheadLimit = 325.0f;
    static constexpr int kPlaceFrom = 150;  // metres ahead, inclusive
    static constexpr int kPlaceTo = 300;    // exclusive

    // Lane markers ordered by increasing x; only their world x counts.
    std::vector<engine::Ref<engine::Transform>> lines;
    std::vector<TrafficCars> trafficCars;

    static VX_TrafficPooling* Instance();
    // Whether the run has started (recycling runs only then).
    static bool animateNow();

    void CreateTraffic();
    void AnimateTraffic();
    void ReAlignTraffic(VX_TrafficCar& realignableObject);
    bool CheckIfClipping(const engine::BoxCollider& trafficCarBound) const;

    const std::vector<engine::Ref<VX_TrafficCar>>& pool() const { return _trafficCars; }
    engine::Transform* reference() const { return reference_.get(); }

    void start() override;
    void update() override;

  private:
    engine::Ref<engine::Transform> reference_;
    std::vector<engine::Ref<VX_TrafficCar>> _trafficCars;
};

}  // namespace gameplay
