// The program itself: the headless autopilot run, the fallback without a
// display, a window frame under SDL's offscreen driver, a broken record.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <regex>
#include <string>

#include "png_file.h"
#include "support/engine_fixture.h"

namespace {

// An exit code of -1 means that the command could not be started or its shell did not exit
// normally.
struct Outcome {
    int exitCode = -1;
    std::string output;
};

// Runs the program with `environment` and `arguments`, standard output kept
// (and the error stream after it with `keepErrors`).
Outcome runProgram(const std::string& environment, const std::string& arguments,
                   bool keepErrors = false) {
    // Leaks are the in-process tests' business; this checks the program's behaviour.
    const std::string command = "env " + environment + " ASAN_OPTIONS=detect_leaks=0 " +
                                CORVANE_PROGRAM + " " + arguments +
                                (keepErrors ? " 2>&1" : " 2>/dev/null");
    Outcome outcome;
    // The command goes through a shell, so quotes inside `arguments` group words and the
    // redirection at its end takes effect.
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return outcome;
    std::array<char, 512> chunk{};
    // A line longer than 511 characters arrives in pieces that are joined again here. Reading to
    // the end comes before pclose(), or the program could still be writing to a pipe nobody reads.
    while (fgets(chunk.data(), chunk.size(), pipe))
        outcome.output += chunk.data();
    const int status = pclose(pipe);
    // pclose() returns a raw wait status, not the exit code: on Linux an exit with 2 arrives as
    // 512.
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

// Finds the first place where the caption is followed by white space and digits, so "Score   1250"
// gives 1250. A missing line gives -1, which callers can tell from a real zero. The caption is
// used as a pattern, so special characters in it would need escaping.
int boardValue(const std::string& output, const std::string& caption) {
    std::smatch match;
    if (!std::regex_search(output, match, std::regex(caption + R"(\s+(\d+))")))
        return -1;
    return std::stoi(match[1]);
}

// Each test has its own folder and so starts on a new store; several runs within one test share
// it.
class Program : public ::testing::Test {
  protected:
    std::string prefs() const { return "--prefs " + (temp / "prefs.sqlite").string(); }
    testing_support::TempDir temp;
};

TEST_F(Program, HeadlessRunPrintsTheResultsBoardWithMoney) {
    const Outcome run = runProgram("", "--headless --frames 1200 --seed 7 " + prefs());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Results"), std::string::npos) << run.output;
    // A single line may honestly be zero, so this only asks that it is printed; the total has to
    // be more.
    for (const char* line : {"Score", "Distance money", "Near miss money", "High speed money"})
        EXPECT_GE(boardValue(run.output, line), 0) << line << "\n" << run.output;
    EXPECT_GT(boardValue(run.output, "Total money"), 0) << run.output;
}

TEST_F(Program, TheLogsDebugLinesShowOnlyWhenVerbose) {
    // The wanted lines carry a newline at both ends, and one is put before the output, so only
    // whole lines match, the very first included. Comparing with `verbose` checks both their
    // presence and their absence.
    for (const bool verbose : {false, true}) {
        const Outcome run = runProgram(
            "", std::string("--headless --frames 300 ") + (verbose ? "--verbose " : "") + prefs(),
            true);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        for (const char* line : {"\nAwake\n", "\nSubmit LB Score\n", "\nShowing Ad Interstitial\n"})
            EXPECT_EQ(("\n" + run.output).find(line) != std::string::npos, verbose)
                << line << (verbose ? " is missing" : " shows without --verbose") << "\n"
                << run.output;
    }
}

TEST_F(Program, WithoutADisplayItSaysSoAndRunsTheAutopilot) {
    // The display variables are removed and the x11 driver is forced, so no window can open;
    // --headless is not passed, so the program has to fall back by itself.
    const Outcome run =
        runProgram("-u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11", "--frames 600 " + prefs());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Position 0 means that the output begins with it. The error stream is dropped here, so the
    // notice must come on standard output.
    EXPECT_EQ(run.output.find("No display"), 0u) << "its first line says so:\n" << run.output;
    EXPECT_GT(boardValue(run.output, "Total money"), 0) << run.output;
}

TEST_F(Program, AnOffscreenWindowFrameShowsSkyRoadAndTheCarInItsPaint) {
    const auto shot = temp / "highway.png";
    const Outcome run = runProgram("SDL_VIDEODRIVER=offscreen LIBGL_ALWAYS_SOFTWARE=1",
                                   "--scene 1 --frames 300 --frame-time 0.0166667 --screenshot " +
                                       shot.string() + " " + prefs());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const engine::PixelImage image = render_test::readPng(shot);
    ASSERT_FALSE(image.empty());
    // Counts matching pixels in a box given in percent of the image, with y from the top. On an
    // image 1280 wide, 30 to 70 covers x from 384 up to 896.
    auto count = [&](int x0, int y0, int x1, int y1, auto&& test) {
        int n = 0;
        for (int y = y0 * image.height / 100; y < y1 * image.height / 100; ++y) {
            for (int x = x0 * image.width / 100; x < x1 * image.width / 100; ++x)
                n += test(image.pixel(x, y));
        }
        return n;
    };
    // One percent of the image. The sky box is 40 by 20 percent, which is 8 of these, so asking
    // for 4 means half the box.
    const int area = image.width * image.height / 100;
    const int sky =
        count(30, 5, 70, 25, [](glm::vec4 p) { return p.b > p.r + 0.1f && p.b > 0.6f; });
    EXPECT_GT(sky, area * 4) << "blue sky over the top of the frame";
    // Nearly equal channels make a grey, and the cap on red keeps it dark.
    const int asphalt = count(5, 85, 35, 100, [](glm::vec4 p) {
        return p.r < 0.4f && std::abs(p.r - p.g) < 0.05f && std::abs(p.g - p.b) < 0.06f;
    });
    EXPECT_GT(asphalt, area * 2) << "grey road at the bottom left";
    // The low sun ahead leaves the car's back in its own shade: red, not bright.
    const int paint = count(35, 45, 65, 85, [](glm::vec4 p) {
        return p.r > 0.4f && p.r > p.g + 0.2f && p.g < 0.4f && p.b < 0.35f;
    });
    EXPECT_GT(paint, area) << "the first car in the default red paint in the middle, ahead of "
                              "the camera";
    EXPECT_NE(run.output.find("draw calls"), std::string::npos) << run.output;
}

TEST_F(Program, AnOffscreenShowroomFrameShowsTheMenuBesideTheCarOnItsStage) {
    const auto shot = temp / "showroom.png";
    const Outcome run = runProgram("SDL_VIDEODRIVER=offscreen LIBGL_ALWAYS_SOFTWARE=1",
                                   "--frames 60 --screenshot " + shot.string() + " " + prefs());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const engine::PixelImage image = render_test::readPng(shot);
    ASSERT_FALSE(image.empty());
    // Like the count in the highway test but as a fraction of the box, so the limits below do not
    // depend on the box's size.
    auto share = [&](int x0, int y0, int x1, int y1, auto&& test) {
        int n = 0, all = 0;
        for (int y = y0 * image.height / 100; y < y1 * image.height / 100; ++y) {
            for (int x = x0 * image.width / 100; x < x1 * image.width / 100; ++x, ++all)
                n += test(image.pixel(x, y));
        }
        return static_cast<float>(n) / static_cast<float>(all);
    };
    const auto orange = [](glm::vec4 p) { return p.r > 0.9f && p.g > 0.45f && p.g < 0.65f; };
    EXPECT_GT(share(6, 38, 27, 43, orange), 0.8f) << "the PLAY button on the left";
    // Its green stays under 0.35 while orange needs more than 0.45, so no pixel counts as both and
    // the same box can be tested for each.
    const auto paint = [](glm::vec4 p) { return p.r > 0.55f && p.g < 0.35f && p.b < 0.3f; };
    EXPECT_GT(share(48, 30, 88, 65, paint), 0.08f) << "the red car on the right";
    EXPECT_LT(share(48, 30, 88, 65, orange), 0.05f) << "no menu over the car";
    const auto dark = [](glm::vec4 p) { return p.r < 0.25f && p.g < 0.25f && p.b < 0.3f; };
    EXPECT_GT(share(40, 10, 75, 25, dark), 0.9f) << "a dark hall behind the stage";
}

TEST_F(Program, ABrokenSettingsRecordStopsTheStartWithItsExitCode) {
    // The assets are looked for in the test's own folder, where none have been put.
    const Outcome run =
        runProgram("CORVANE_ASSETS=" + temp.path().string(), "--headless " + prefs());
    EXPECT_EQ(run.exitCode, 2);
}

TEST_F(Program, ABadOptionStopsBeforeTheGameWithOneLineAndExitCodeTwo) {
    // The folder "missing" is never created, which is what makes the path unacceptable; the last
    // check makes sure the program did not create it either.
    const auto store = temp / "missing" / "prefs.sqlite";
    const Outcome run = runProgram("", "--headless --prefs " + store.string(), true);
    EXPECT_EQ(run.exitCode, 2);
    // Both streams are compared whole, so any extra line of output fails too.
    EXPECT_EQ(run.output,
              "corvane: --prefs accepts the path of a file in an existing folder, not \"" +
                  store.string() + "\"\n");
    EXPECT_FALSE(std::filesystem::exists(store.parent_path()));
}

// Choices checked against the started game: the catalog, ownership, the build list.
TEST_F(Program, ABadChoiceOfTheGameIsOneLineAndExitCodeTwo) {
    struct Case {
        const char* arguments;
        const char* line;
    };
    const Case cases[] = {
        {"--car 9", "corvane: --car accepts a catalog index from 0 to 5, not \"9\"\n"},
        {"--car 3", "corvane: --car accepts an owned car; car 3 is not bought yet\n"},
        {"--scene Moon",
         "corvane: --scene accepts a highway scene by build index (1, 2, 3, 4) or by name, not "
         "\"Moon\"\n"},
        {"--scene 0",
         "corvane: --scene accepts a highway scene by build index (1, 2, 3, 4) or by name, not "
         "\"0\"\n"},
    };
    // The store is new, so car 3 has not been bought, and none of these runs may change that for
    // the next.
    for (const Case& c : cases) {
        const Outcome run = runProgram("", "--headless " + prefs() + " " + c.arguments, true);
        EXPECT_EQ(run.exitCode, 2) << c.arguments;
        EXPECT_EQ(run.output, c.line);
    }
}

TEST_F(Program, ChoicesAreStoredAsTheMenuStoresThem) {
    // The quotes reach the shell, which passes the two-word scene name on as one argument.
    const Outcome run = runProgram(
        "", "--headless --seconds 6 --mode bomb --car 0 --scene \"Highway Day\" --quality 1 " +
                prefs());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("after 6.0 s"), std::string::npos) << run.output;
    engine::PreferenceStore store(temp / "prefs.sqlite");
    // The fallback of -1 is not a valid choice, so a key that was never written fails. That
    // matters most for car 0, which a fallback of 0 would hide.
    EXPECT_EQ(store.getInt("SelectedModeIndex", -1), 3);
    EXPECT_EQ(store.getInt("SelectedPlayerCarIndex", -1), 0);
}

}  // namespace
