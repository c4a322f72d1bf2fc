#pragma once
// The times of a window's frames, for the summary a timed window run prints:
// the median and the 95th percentile tell a steady frame rate from one that
// stutters.

#include <vector>

namespace app {

class FrameTimes {
  public:
    void add(double seconds) { seconds_.push_back(seconds); }
    bool empty() const { return seconds_.empty(); }
    // The smallest recorded time that `share` (0 to 1) of the frames do not
    // exceed, in milliseconds; 0 when nothing was recorded.
    double percentileMs(double share) const;

  private:
    std::vector<double> seconds_;
};

}  // namespace app
