#pragma once
// A program started by a test or benchmark, with its standard output read
// line by line. It is stopped (SIGKILL) when the object goes, if it still
// runs.

#include <sys/types.h>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

class ChildProcess {
  public:
    // Starts argv[0] (a path) with the arguments; standard error is kept.
    explicit ChildProcess(std::vector<std::string> argv);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;

    // The next line of standard output, or nothing after `timeout` or at
    // its end.
    std::optional<std::string> readLine(std::chrono::milliseconds timeout);
    void signal(int number);
    // Waits for the exit; the exit code, or 128 + the signal that ended it,
    // or nothing after `timeout`.
    std::optional<int> wait(std::chrono::milliseconds timeout);
    bool running() const { return pid_ > 0; }

  private:
    pid_t pid_ = -1;
    int output_ = -1;
    std::string buffered_;
};

// A self-signed certificate for 127.0.0.1 and its key, as PEM files in
// `folder` (made with the openssl program); throws if it cannot be made.
struct Certificate {
    std::string certificateFile;
    std::string keyFile;
};
Certificate selfSignedCertificate(const std::string& folder);

// A TCP port on 127.0.0.1 that nothing listened on a moment ago.
int freeLoopbackPort();

// The first "http(s)://127.0.0.1:PORT" port in a line, or 0.
int portInLine(const std::string& line);

}  // namespace testing_support
