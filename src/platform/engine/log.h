#pragma once
// The diagnostic log: one line per message, to standard error. Tests capture
// the lines with a LogCapture.
//
// Debug lines trace what the game's components do as they go (their start,
// a sign-in, an ad event): they are logged like the rest and captured, but
// written to standard error only while the log is verbose.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Normal, Debug };

void log(std::string_view line, LogLevel level = LogLevel::Normal);
inline void logDebug(std::string_view line) {
    log(line, LogLevel::Debug);
}

// Off by default (the command line's --verbose turns it on).
void setVerboseLog(bool verbose);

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
    friend void log(std::string_view line, LogLevel level);
    void logDebug(std::string_view line);

    // Off by default (the command line's --verbose turns it on).
    void setVerboseLog(bool verbose);
    std::vector<std::string> lines_;
    bool echo_;
    LogCapture* previous_;
};

}  // namespace engine
