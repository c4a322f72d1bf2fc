/*
 * Writes each message as one line to standard error or into the innermost living capture. One
 * mutex guards the capture pointer, the verbose flag and the writing.
 */
#include "platform/engine/log.h"

#include <cstdio>
#include <mutex>

namespace engine {

namespace {
LogCapture* activeCapture = nullptr;
std::mutex logMutex;
bool verbose = false;
}  // namespace

void log(std::string_view line, LogLevel level) {
    std::lock_guard lock(logMutex);
    std::string text(line);
    // One diagnostic is one line, whatever the caller passed.
    for (char& c : text) {
        if (c == '\n' || c == '\r')
            c = ' ';
    }
    // Collected before the level is looked at, so a capture gets debug lines even when the log is
    // not verbose.
    if (activeCapture) {
        activeCapture->lines_.push_back(text);
        if (!activeCapture->echo_)
            return;
    }
    if (level == LogLevel::Normal || verbose)
        std::fprintf(stderr, "%s\n", text.c_str());
}

void setVerboseLog(bool on) {
    std::lock_guard lock(logMutex);
    verbose = on;
}

LogCapture::LogCapture(bool echo) : echo_(echo) {
    std::lock_guard lock(logMutex);
    previous_ = activeCapture;
    activeCapture = this;
}

// Captures must end in reverse order of creation, since this puts back the one that was active
// before.
LogCapture::~LogCapture() {
    std::lock_guard lock(logMutex);
    activeCapture = previous_;
}

bool LogCapture::contains(std::string_view fragment) const {
    return count(fragment) > 0;
}

std::size_t LogCapture::count(std::string_view fragment) const {
    std::size_t n = 0;
    // Counts lines, not occurrences: a fragment found twice in one line adds 1.
    for (const auto& line : lines_)
        n += line.find(fragment) != std::string::npos;
    return n;
}

}  // namespace engine
