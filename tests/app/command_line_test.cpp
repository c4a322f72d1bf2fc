// The command line: every bad value is one line naming the option and what it
// accepts, with exit code 2; good values reach the options.

#include "app/command_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/engine_fixture.h"

namespace {

// What one reading of the command line left behind. An empty exitNow means the program goes on; 0
// is a request to stop too, with success.
struct Parsed {
    std::optional<int> exitNow;
    std::string out;
    std::vector<std::string> errorLines;
};

// Puts a program name first, as main would receive it. The pointers refer to the strings in
// `arguments`, so that vector must stay alive and unchanged while the result is in use. No null
// pointer ends the list; readers go by the count.
std::vector<const char*> argvOf(const std::vector<std::string>& arguments) {
    std::vector<const char*> argv{"corvane"};
    for (const auto& argument : arguments)
        argv.push_back(argument.c_str());
    return argv;
}

// Empty text gives no lines and a final newline adds none: "a\n" is one line. The tests that count
// error lines depend on this.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Runs the reader with separate streams for output and errors. `options` is overwritten with what
// was read, whatever it held before.
Parsed parse(const std::vector<std::string>& arguments, app::Options& options) {
    const auto argv = argvOf(arguments);
    std::ostringstream out, err;
    const app::CommandLine line =
        app::readCommandLine(static_cast<int>(argv.size()), argv.data(), out, err);
    options = line.options;
    return {line.exitNow, out.str(), linesOf(err.str())};
}

// `line` is the expected message without the program name and colon in front, which the loop adds.
struct BadCase {
    std::vector<std::string> arguments;
    std::string line;
};

TEST(CommandLine, EveryBadValueIsOneLineNamingTheOptionAndExitCodeTwo) {
    testing_support::TempDir temp;
    // The file's folder is missing as well, which is what makes this path a bad value.
    const std::string missingFolder = (temp / "no-such-folder" / "prefs.sqlite").string();
    const std::string frames = "--frames accepts a whole number from 0 to 2147483647";
    const std::string prefs = "--prefs accepts the path of a file in an existing folder";
    // The numbers sit just outside their ranges: 2147483648 and 4294967296 are each one above the
    // largest value accepted. "-1" is taken as a value and refused, whereas "--headless" after
    // --frames is seen as the next option, leaving --frames without a value. For --prefs, an
    // existing folder is refused as well, since a file is wanted.
    const std::vector<BadCase> cases = {
        {{"--frames", "abc"}, frames + ", not \"abc\""},
        {{"--frames", "-1"}, frames + ", not \"-1\""},
        {{"--frames", "2147483648"}, frames + ", not \"2147483648\""},
        {{"--frames", "12x"}, frames + ", not \"12x\""},
        {{"--frames=+5"}, frames + ", not \"+5\""},
        {{"--frames"}, "--frames needs a value: a whole number from 0 to 2147483647"},
        {{"--frames", "--headless"}, "--frames needs a value: a whole number from 0 to 2147483647"},
        {{"--frames", "1", "--frames", "2"}, "--frames is given more than once"},
        {{"--seed", "4294967296"},
         "--seed accepts a whole number from 0 to 4294967295, not \"4294967296\""},
        {{"--scene", ""}, "--scene needs a value: a text that is not empty"},
        {{"--mode", "fast"},
         "--mode accepts one of one-way, two-way, time-attack, bomb, not \"fast\""},
        {{"--car", "100"}, "--car accepts a whole number from 0 to 99, not \"100\""},
        {{"--quality", "6"}, "--quality accepts a whole number from 0 to 5, not \"6\""},
        {{"--size", "800"},
         "--size accepts a window size WIDTHxHEIGHT, each from 320 to 16384, not \"800\""},
        {{"--size", "100x100"},
         "--size accepts a window size WIDTHxHEIGHT, each from 320 to 16384, not \"100x100\""},
        {{"--seconds", "0"}, "--seconds accepts a number from 0.02 to 86400, not \"0\""},
        {{"--fullscreen=yes"}, "--fullscreen is a switch and takes no value"},
        {{"--prefs", ""}, "--prefs needs a value: the path of a file in an existing folder"},
        {{"--prefs", missingFolder}, prefs + ", not \"" + missingFolder + "\""},
        {{"--prefs", temp.path().string()}, prefs + ", not \"" + temp.path().string() + "\""},
        {{"--headless=no"}, "--headless is a switch and takes no value"},
        {{"--ads", "maybe"}, "--ads accepts on or off, not \"maybe\""},
        {{"--ad-server", "ftp://ads.example/vast"},
         "--ad-server accepts an http:// or https:// URL, not \"ftp://ads.example/vast\""},
        {{"--bogus"}, "does not know \"--bogus\" (see --help)"},
        {{"stray"}, "does not know \"stray\" (see --help)"},
    };
    for (const BadCase& bad : cases) {
        // New for each case, so nothing carries over from the one before.
        app::Options options;
        const Parsed parsed = parse(bad.arguments, options);
        EXPECT_EQ(parsed.exitNow, app::kUsageExitCode) << bad.arguments.front();
        // An ASSERT, because the next line reads the first error.
        ASSERT_EQ(parsed.errorLines.size(), 1u) << bad.arguments.front();
        EXPECT_EQ(parsed.errorLines[0], "corvane: " + bad.line);
    }
    // Checking a path must not create anything on the way.
    EXPECT_FALSE(std::filesystem::exists(temp / "no-such-folder")) << "no folder is created";
}

TEST(CommandLine, GoodValuesReachTheOptions) {
    testing_support::TempDir temp;
    const std::string store = (temp / "prefs.sqlite").string();
    app::Options options;
    // Mixes both spellings, "--frames=600" and "--seed" followed by its value, with bare switches
    // between them. The seed is the largest one allowed, so the upper bound itself is shown to be
    // accepted.
    const Parsed parsed = parse({"--headless",
                                 "--frames=600",
                                 "--seed",
                                 "4294967295",
                                 "--prefs",
                                 store,
                                 "--scene",
                                 "Highway Day",
                                 "--mode",
                                 "time-attack",
                                 "--car",
                                 "2",
                                 "--quality",
                                 "1",
                                 "--size",
                                 "1600x900",
                                 "--fullscreen",
                                 "--ads",
                                 "off",
                                 "--ad-server",
                                 "http://127.0.0.1:8080/vast"},
                                options);
    // No exit code: the program would go on to start.
    EXPECT_FALSE(parsed.exitNow);
    EXPECT_TRUE(parsed.errorLines.empty());
    EXPECT_TRUE(options.headless);
    EXPECT_EQ(options.frames, 600);
    EXPECT_EQ(options.seed, 4294967295u);
    EXPECT_EQ(options.prefsPath, store);
    EXPECT_EQ(options.scene, "Highway Day");
    EXPECT_EQ(options.ads, false);
    EXPECT_EQ(options.adServer, "http://127.0.0.1:8080/vast");
    // Names become their position in the list one-way, two-way, time-attack, bomb, counted from 0,
    // so time-attack is 2.
    EXPECT_EQ(options.mode, 2);
    EXPECT_EQ(options.car, 2);
    EXPECT_EQ(options.quality, 1);
    EXPECT_EQ(options.width, 1600);
    EXPECT_EQ(options.height, 900);
    EXPECT_TRUE(options.fullscreen);
    // Neither of these two was on the command line, so they show that unnamed options keep their
    // defaults.
    EXPECT_FALSE(options.autopilot);
    EXPECT_TRUE(options.screenshot.empty());
}

TEST(CommandLine, HelpAndVersionPrintAndExitZero) {
    app::Options options;
    const Parsed help = parse({"--help"}, options);
    // An exit code of 0 is present here, unlike after good options, where there is none.
    EXPECT_EQ(help.exitNow, 0);
    for (const char* option : {"--prefs", "--headless", "--frames", "--seed", "--version"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    const Parsed version = parse({"--version"}, options);
    EXPECT_EQ(version.exitNow, 0);
    // Searching backwards from position 0 can match only at the very start, so this tests a
    // prefix.
    EXPECT_EQ(version.out.rfind("corvane ", 0), 0u) << version.out;
    EXPECT_TRUE(version.errorLines.empty());
}

// The declaration helpers on their own: a choice by name and a finite decimal
// number.
TEST(CommandLine, ChoicesAndDecimalNumbersAreStrict) {
    // Runs parseOptions on a table of two options declared here, apart from the program's own. The
    // bounds of 0.5 and 600 therefore have to appear in the messages from this table.
    struct Case {
        std::vector<std::string> arguments;
        std::optional<int> exitNow;
        std::string line;
    };
    const std::string seconds = "--seconds accepts a number from 0.5 to 600";
    // Choices are matched with their case, so "timeattack" is refused. "nan" needs a check of its
    // own, being neither below 0.5 nor above 600, and 1e400 is too large for a double.
    const std::vector<Case> cases = {
        {{"--mode", "TimeAttack", "--seconds", "12.25"}, std::nullopt, ""},
        {{"--mode", "timeattack"},
         2,
         "--mode accepts one of OneWay, TimeAttack, not \"timeattack\""},
        {{"--seconds", "nan"}, 2, seconds + ", not \"nan\""},
        {{"--seconds", "inf"}, 2, seconds + ", not \"inf\""},
        {{"--seconds", "1e400"}, 2, seconds + ", not \"1e400\""},
        {{"--seconds", "0.25"}, 2, seconds + ", not \"0.25\""},
    };
    for (const Case& c : cases) {
        std::optional<int> mode;
        // Starts at a value no case asks for, so 12.25 can only have come from the arguments.
        double chosenSeconds = 100.0;
        const auto argv = argvOf(c.arguments);
        std::ostringstream out, err;
        // The callback declares the options and ties each to a local variable, which parsing then
        // fills.
        const auto exitNow = app::parseOptions(
            static_cast<int>(argv.size()), argv.data(), out, err, [&](app::OptionTable& table) {
                table.choice("--mode", mode, {{"OneWay", 0}, {"TimeAttack", 2}}, "Game mode");
                table.number("--seconds", chosenSeconds, 0.5, 600.0, "Run length");
            });
        // The second argument labels the case, because the first is often the same option.
        EXPECT_EQ(exitNow, c.exitNow) << c.arguments[1];
        if (c.exitNow) {
            EXPECT_EQ(linesOf(err.str()), std::vector<std::string>{"corvane: " + c.line});
        } else {
            // The number paired with "TimeAttack" in the table, not its position there, which
            // would be 1.
            EXPECT_EQ(mode, 2);
            EXPECT_DOUBLE_EQ(chosenSeconds, 12.25);
        }
    }
}

}  // namespace
