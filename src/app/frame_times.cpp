#include "app/frame_times.h"

#include <algorithm>
#include <cmath>

namespace app {

double FrameTimes::percentileMs(double share) const {
    if (seconds_.empty())
        return 0.0;
    std::vector<double> sorted = seconds_;
    // The nearest-rank percentile: the k-th smallest with k = ceil(share * n).
    const auto rank = static_cast<std::size_t>(
        std::ceil(std::clamp(share, 0.0, 1.0) * static_cast<double>(sorted.size())));
    const std::size_t index = rank == 0 ? 0 : rank - 1;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(index),
                     sorted.end());
    return sorted[index] * 1000.0;
}

}  // namespace app
