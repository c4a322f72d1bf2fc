#pragma once
// The highway's traffic for now: a fixed set of traffic cars, each in a lane
// at that lane's speed, kept in a stretch of road around the camera
// "VX_CarCamera". A car left behind is put back far ahead in a lane with
// room, so the road ahead never runs empty. In the two-way mode the two
// left lanes carry oncoming traffic.

#include <string>
#include <vector>

#include "platform/engine.h"

namespace content {

class TrafficMover;

class TrafficLoop : public engine::Behaviour<TrafficLoop> {
  public:
    int carCount = 30;
    float behindLimit = 40.0f;  // metres behind the camera before a car is moved on
    float aheadMin = 320.0f;    // where moved cars reappear, ahead of the camera
    float aheadMax = 520.0f;
    float minimumGap = 34.0f;  // between cars of one lane
    // The first stretch of the player's lane stays clear for the start.
    float clearStart = 140.0f;

    void start() override;
    void update() override;

    const std::vector<engine::Ref<TrafficMover>>& cars() const { return cars_; }

  private:
    bool laneHasRoom(int lane, float z, const TrafficMover* except) const;
    void place(TrafficMover& car, int lane, float z);
    bool placeAhead(TrafficMover& car, float fromZ, float toZ);
    float laneSpeed(int lane) const;

    std::vector<engine::Ref<TrafficMover>> cars_;
    std::vector<int> lanes_;
    bool twoWay_ = false;
    bool placingStart_ = false;
};

}  // namespace content
