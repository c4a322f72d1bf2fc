// The game killed at random moments of headless runs on one store: every
// start after a kill finds the store intact with nothing to report, and each
// run's money, best score and count are all there or none. A few kills by
// default; CORVANE_GAME_KILLS sets how many.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>

#include "platform/engine/log.h"
#include "platform/engine/prefs.h"
#include "saved_state/keys.h"
#include "support/engine_fixture.h"

namespace {

namespace keys = saved_state::keys;

// Starts a headless run of the game on `store`, its output dropped.
pid_t startRun(const std::filesystem::path& store) {
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        execl(CORVANE_PROGRAM, CORVANE_PROGRAM, "--headless", "--frames", "600", "--seed", "7",
              "--prefs", store.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return child;
}

struct Saved {
    int money;
    int best;
    int played;
};

Saved savedIn(const std::filesystem::path& store) {
    engine::PreferenceStore prefs(store);
    return {prefs.getInt(std::string(keys::kCurrency)), prefs.getInt(std::string(keys::kBestScore)),
            prefs.getInt(std::string(keys::kTotalPlayedCount))};
}

TEST(KilledGame, EveryRunIsSavedWholeOrNotAtAllAndNoStartFindsDamage) {
    testing_support::TempDir dir;
    // One whole run first: what a run earns, and how long it takes.
    const auto first = dir / "first.sqlite";
    const auto started = std::chrono::steady_clock::now();
    int status = 0;
    waitpid(startRun(first), &status, 0);
    const auto runTime = std::chrono::steady_clock::now() - started;
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const Saved one = savedIn(first);
    ASSERT_EQ(one.played, 1);
    ASSERT_GT(one.money, 0);

    const char* asked = std::getenv("CORVANE_GAME_KILLS");
    const int kills = asked ? std::atoi(asked) : 6;
    std::mt19937 random(5);
    // Half the kills anywhere in a run, half around its end, where the
    // results are written.
    std::uniform_real_distribution<double> anywhere(0.0, 1.1);
    std::uniform_real_distribution<double> nearTheEnd(0.85, 1.05);
    const auto store = dir / "prefs.sqlite";
    int killedRuns = 0;
    for (int kill = 0; kill < kills; ++kill) {
        const pid_t child = startRun(store);
        std::this_thread::sleep_for(runTime * (kill % 2 ? nearTheEnd(random) : anywhere(random)));
        ::kill(child, SIGKILL);
        waitpid(child, &status, 0);
        killedRuns += WIFSIGNALED(status) ? 1 : 0;

        engine::LogCapture logs;
        const Saved saved = savedIn(store);
        ASSERT_TRUE(logs.lines().empty()) << "after kill " << kill << ": " << logs.lines()[0];
        ASSERT_EQ(saved.money, saved.played * one.money) << "after kill " << kill;
        ASSERT_EQ(saved.best, saved.played > 0 ? one.best : 0) << "after kill " << kill;
    }
    const Saved last = savedIn(store);
    std::cout << kills << " runs, " << killedRuns << " killed, " << last.played
              << " results saved whole" << std::endl;
}

}  // namespace
