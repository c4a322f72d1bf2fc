// Launch to the first presented frame: starts the program with
// `--launch-clock`, which prints the monotonic clock once its first frame is
// on the screen, and takes the time from just before the start to then.
// Headless (`--headless --frames 1`), SDL's offscreen window, and an X window
// when DISPLAY is set.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Measures a whole process start from outside. runLaunches puts the program and its common flags
// before the caller's arguments, then calls launchOnce for every iteration and hands the result to
// the benchmark as manual time. launchOnce spawns the child with its output on a pipe, reads until
// the child is done, and subtracts its own clock reading from the one the child printed. That
// works because both processes read the same system-wide monotonic clock.
extern char** environ;

namespace {

const std::string kMarker = "First frame presented at ";

// Runs the program to its end; the nanoseconds from the start to its first
// frame, or none when it printed no clock.
std::optional<long long> launchOnce(const std::vector<std::string>& args,
                                    const std::vector<std::string>& extraEnvironment) {
    int out[2];
    if (pipe(out) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> argv;
    // These pointers reach into the strings of args, which must stay unchanged until the spawn
    // returns.
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // The extra variables come before the inherited ones, so a lookup that stops at the first
    // match finds the override.
    std::vector<std::string> environment(extraEnvironment);
    for (char** e = environ; *e; ++e)
        environment.emplace_back(*e);
    // Collected in a second pass, since growing the string vector above could move the strings and
    // leave pointers dangling.
    std::vector<char*> envp;
    for (const std::string& e : environment)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    const auto started = std::chrono::steady_clock::now().time_since_epoch();
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write end, or the read loop below would never see the end of the
    // output.
    close(out[1]);
    if (failed) {
        close(out[0]);
        return std::nullopt;
    }
    std::string text;
    char buffer[4096];
    // Drained before waitpid: a child blocked on a full pipe could never exit.
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    const auto at = text.find(kMarker);
    if (at == std::string::npos)
        return std::nullopt;
    // atoll stops at the first non-digit. A printed 5000000000 with a start at 4880000000 gives
    // 120000000 ns, or 120 ms.
    const long long presented = std::atoll(text.c_str() + at + kMarker.size());
    return presented - std::chrono::duration_cast<std::chrono::nanoseconds>(started).count();
}

void runLaunches(benchmark::State& state, std::vector<std::string> args,
                 const std::vector<std::string>& environment) {
    const auto store = std::filesystem::temp_directory_path() /
                       ("bench_launch_" + std::to_string(getpid()) + ".sqlite");
    // The program path has to come first, as launchOnce runs argv[0].
    args.insert(args.begin(), {CORVANE_PROGRAM, "--launch-clock", "--prefs", store.string()});
    for (auto _ : state) {
        const auto nanoseconds = launchOnce(args, environment);
        if (!nanoseconds) {
            state.SkipWithError("the program printed no first-frame clock");
            break;
        }
        state.SetIterationTime(static_cast<double>(*nanoseconds) * 1e-9);
    }
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(store.string() + suffix);
}

void BM_LaunchHeadless(benchmark::State& state) {
    runLaunches(state, {"--headless", "--frames", "1"}, {});
}

void BM_LaunchOffscreenWindow(benchmark::State& state) {
    runLaunches(state, {"--frames", "1"}, {"SDL_VIDEODRIVER=offscreen"});
}

void BM_LaunchXWindow(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY");
        return;
    }
    runLaunches(state, {"--frames", "1"}, {"SDL_VIDEODRIVER=x11"});
}

BENCHMARK(BM_LaunchHeadless)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LaunchOffscreenWindow)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LaunchXWindow)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
