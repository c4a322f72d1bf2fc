/*
 * Runs a program with its standard output on a pipe, so a test can wait for lines it prints, send
 * it signals and collect its exit code, each wait bounded by a timeout. pid_ is positive only
 * while the child has not been reaped, and signal, wait and the destructor rely on that. The free
 * functions prepare what a local server needs: a certificate, a port, and the port read back from
 * a printed line.
 */
#include "support/child_process.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <regex>
#include <stdexcept>
#include <thread>

namespace testing_support {

ChildProcess::ChildProcess(std::vector<std::string> argv) {
    int pipeEnds[2];
    // Close-on-exec keeps both pipe ends out of the new program; the copy dup2 makes as standard
    // output does not inherit the flag and stays open.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    std::vector<char*> args;
    for (auto& arg : argv)
        args.push_back(arg.data());
    args.push_back(nullptr);
    pid_ = fork();
    if (pid_ < 0)
        throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        execv(args[0], args.data());
        // Reached only if execv fails. _exit skips the exit handlers and buffered output copied
        // from the parent, and wait() then reports 127.
        _exit(127);
    }
    // While the parent held a write end, reading would never reach end of file after the child
    // exits.
    close(pipeEnds[1]);
    output_ = pipeEnds[0];
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (output_ >= 0)
        close(output_);
}

std::optional<std::string> ChildProcess::readLine(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Buffered text is tried before the clock, so a line already received is returned even
        // with a zero timeout.
        if (const auto end = buffered_.find('\n'); end != std::string::npos) {
            std::string line = buffered_.substr(0, end);
            buffered_.erase(0, end + 1);
            return line;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return std::nullopt;
        pollfd ready{output_, POLLIN, 0};
        if (poll(&ready, 1, static_cast<int>(left.count())) <= 0)
            return std::nullopt;
        char chunk[512];
        const ssize_t got = read(output_, chunk, sizeof chunk);
        // At end of file, text without a closing newline stays in the buffer and is not returned
        // as a line.
        if (got <= 0)
            return std::nullopt;
        buffered_.append(chunk, static_cast<std::size_t>(got));
    }
}

void ChildProcess::signal(int number) {
    if (pid_ > 0)
        kill(pid_, number);
}

std::optional<int> ChildProcess::wait(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (pid_ > 0) {
        int status = 0;
        const pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            // Once reaped, the number may be given to another process, so it is cleared to stop
            // later signals.
            pid_ = -1;
            // Death by signal becomes 128 plus its number, so SIGKILL, 9, gives 137.
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        if (std::chrono::steady_clock::now() > deadline)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
}

Certificate selfSignedCertificate(const std::string& folder) {
    Certificate made{folder + "/cert.pem", folder + "/key.pem"};
    ChildProcess openssl({"/usr/bin/openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                          "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", made.keyFile, "-out",
                          made.certificateFile, "-days", "1", "-subj", "/CN=127.0.0.1", "-addext",
                          "subjectAltName=IP:127.0.0.1"});
    // An empty optional also differs from 0, so a timeout throws just as a failed run does.
    if (openssl.wait(std::chrono::seconds(60)) != 0)
        throw std::runtime_error("openssl could not make a certificate in " + folder);
    return made;
}

int freeLoopbackPort() {
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose, and getsockname then reads the choice back.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        close(probe);
        throw std::runtime_error("no free loopback port");
    }
    close(probe);
    return ntohs(address.sin_port);
}

// Returns 0 when the line holds no loopback address with a port.
int portInLine(const std::string& line) {
    static const std::regex kAddress(R"(https?://127\.0\.0\.1:([0-9]+))");
    std::smatch match;
    return std::regex_search(line, match, kAddress) ? std::stoi(match[1]) : 0;
}

}  // namespace testing_support
