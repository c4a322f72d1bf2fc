#pragma once
// An engine's torque over its revolutions: straight lines between measured
// points, flat beyond the first and the last.

#include <vector>

namespace vehicle {

struct TorquePoint {
    float rpm = 0.0f;
    float torque = 0.0f;  // newton metres
};

class TorqueCurve {
  public:
    TorqueCurve() = default;
    // Throws std::invalid_argument for no points, rpm not strictly rising or
    // a negative torque.
    explicit TorqueCurve(std::vector<TorquePoint> points);

    float torqueAt(float rpm) const;
    float peakTorque() const;
    const std::vector<TorquePoint>& points() const { return points_; }

  private:
    std::vector<TorquePoint> points_;
};

}  // namespace vehicle
