/*
 * Refuses bad points at construction so that lookups can search and interpolate without checking
 * them again. A default-constructed curve has no points and reads 0.
 */
#include "platform/vehicle/torque_curve.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace vehicle {

TorqueCurve::TorqueCurve(std::vector<TorquePoint> points) : points_(std::move(points)) {
    if (points_.empty())
        throw std::invalid_argument("torque curve: needs at least one point");
    for (std::size_t i = 0; i < points_.size(); ++i) {
        if (points_[i].torque < 0.0f)
            throw std::invalid_argument("torque curve: negative torque at point " +
                                        std::to_string(i));
        // Strictly rising rpm keeps the points sorted for the search in torqueAt and its divisor
        // above zero.
        if (i > 0 && points_[i].rpm <= points_[i - 1].rpm)
            throw std::invalid_argument("torque curve: rpm must rise, point " + std::to_string(i));
    }
}

float TorqueCurve::torqueAt(float rpm) const {
    if (points_.empty())
        return 0.0f;
    if (rpm <= points_.front().rpm)
        return points_.front().torque;
    if (rpm >= points_.back().rpm)
        return points_.back().torque;
    // The returns above deal with both ends, so an rpm that gets here has a point on either side.
    auto upper = std::upper_bound(points_.begin(), points_.end(), rpm,
                                  [](float r, const TorquePoint& p) { return r < p.rpm; });
    const TorquePoint& b = *upper;
    const TorquePoint& a = *(upper - 1);
    // Between 300 at 1000 rpm and 430 at 3000, 2000 rpm gives t = 0.5 and 365 newton metres.
    float t = (rpm - a.rpm) / (b.rpm - a.rpm);
    return a.torque + (b.torque - a.torque) * t;
}

float TorqueCurve::peakTorque() const {
    float peak = 0.0f;
    for (const auto& p : points_)
        peak = std::max(peak, p.torque);
    return peak;
}

}  // namespace vehicle
