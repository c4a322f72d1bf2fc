#pragma once
// The diagnostic log: one line per message, to standard error. Tests capture
// the lines with a LogCapture.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

void log(std::string_view line);

// While one exists, log lines are also collected here (and, unless told
// otherwise, not written to standard error).
class LogCapture {
  public:
    explicit LogCapture(bool echo = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(std::string_view fragment) const;
    std::size_t count(std::string_view fragment) const;
    void clear() { lines_.clear(); }

  private:
    friend void log(std::string_view line);
    std::vector<std::string> lines_;
    bool echo_;
    LogCapture* previous_;
};

}  // namespace engine
