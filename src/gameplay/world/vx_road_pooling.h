#pragma once
// The endless road: copies of the road templates laid end to end along +z
// when the scene loads; each frame every piece the camera "VX_CarCamera" has
// left more than two of its own lengths behind jumps ahead by its length
// times the number of pieces. It recycles from the first frame, countdown
// included.

#include <cstdint>
#include <vector>

#include "platform/engine.h"

namespace gameplay {

struct RoadObjects {
    engine::Ref<engine::SceneObject> roadObject;  // one road piece, in the scene
};

class VX_RoadPooling : public engine::Behaviour<VX_RoadPooling> {
  public:
    int roadAmountInPool = 10;       // copies of each template
    std::uint32_t asphaltLayer = 0;  // mask of the renderers that give a piece its length
    std::vector<RoadObjects> roadObjects;
    // The drivable half-width of the road.
    float roadWidth = 13.5f;

    float GetRoadLength(int roadIndex) const;
    void CreateRoads();
    void AnimateRoads();

    const std::vector<engine::Ref<engine::SceneObject>>& roads() const { return roads_; }
    const std::vector<float>& roadLength() const { return roadLength_; }

    void awake() override;
    void update() override;

  private:
    engine::Ref<engine::Transform> reference_;
    bool animateNow_ = true;
    std::vector<float> roadLength_;
    std::vector<engine::Ref<engine::SceneObject>> roads_;
    int index_ = 0;
};

}  // namespace gameplay
