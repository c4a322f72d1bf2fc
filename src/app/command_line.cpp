/*
 * Declares the program's options, parses the command line into Options and words the errors.
 * readCommandLine calls parseOptions, which lets a declaring function fill an OptionTable. The
 * table's typed methods, such as wholeNumber and choice, come down to value, whose Reader checks a
 * text and assigns the target, or returns false to refuse it. CliTable carries this over to CLI11.
 * Targets are held by reference and written during the parse, so they must outlive it.
 */
#include "app/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <ostream>
#include <system_error>

#include "platform/game_services/client_configuration.h"

namespace app {

namespace {

// Every option of the program. Adding one is one line here (and one in the
// README's option list).
void declareOptions(OptionTable& table, Options& options) {
    table.fileInExistingFolder("--prefs", options.prefsPath, "Where the preference store lives");
    table.flag("--headless", options.headless,
               "Run the autopilot without a window and print the results board");
    table.wholeNumber(
        "--frames", options.frames, 0, std::numeric_limits<int>::max(),
        "Frames to run (headless: default a whole run, up to 5 minutes of game time)");
    table.fileInExistingFolder("--screenshot", options.screenshot,
                               "Window: save the last frame to this PNG file (with --frames)");
    table.number("--seconds", options.seconds, 0.02, 86400.0,
                 "Seconds to run (headless: of game time), instead of --frames");
    table.number("--frame-time", options.frameTime, 0.001, 0.25,
                 "Window: game seconds each frame advances by, instead of the real time "
                 "(for recordings)");
    // The target is optional, so a given seed of 0 differs from no seed.
    table.wholeNumber("--seed", options.seed, "Seed of the random source (traffic, music)");
    table.text("--scene", options.scene,
               "The scene to start in, by build index or name (window: 0, the menu, by default; "
               "headless: a highway, 1 by default)");
    table.flag("--autopilot", options.autopilot, "Window: the autopilot drives");
    table.choice("--mode", options.mode,
                 {{"one-way", 0}, {"two-way", 1}, {"time-attack", 2}, {"bomb", 3}},
                 "The game mode, stored as the menu stores it");
    table.choice("--view", options.view, {{"flat", 0}, {"stereo", 1}},
                 "The flat screen or the stereo headset view, stored as the menu stores it");
    table.wholeNumber("--car", options.car, 0, 99,
                      "Catalog index of the car to drive (an owned one), stored as the menu "
                      "stores it");
    table.wholeNumber("--quality", options.quality, 0, 5,
                      "Graphics quality level, 0 fastest to 5 best");
    table.flag("--fullscreen", options.fullscreen, "Window: start fullscreen");
    table.flag("--launch-clock", options.launchClock,
               "Print the monotonic clock when the first frame is presented (headless: run)");
    table.flag("--verbose", options.verbose,
               "Also print the debug lines of the log (the ads' and leaderboard's traces)");
    table.value(
        "--size", "WxH", "a window size WIDTHxHEIGHT, each from 320 to 16384",
        [&options](const std::string& text) {
            // Splits at the first x: "1280x720" gives 1280 and 720. In "800x600x2" the right part
            // is "600x2", which is no whole number and is refused.
            const auto x = text.find('x');
            if (x == std::string::npos)
                return false;
            const auto width = parseWholeNumber(std::string_view(text).substr(0, x));
            const auto height = parseWholeNumber(std::string_view(text).substr(x + 1));
            // A half that did not parse is empty and does not fit. The upper bound also keeps the
            // casts to int below in range.
            const auto fits = [](std::optional<long long> v) {
                return v && *v >= 320 && *v <= 16384;
            };
            if (!fits(width) || !fits(height))
                return false;
            // Assigned only after both halves have passed, so a refused size changes neither.
            options.width = static_cast<int>(*width);
            options.height = static_cast<int>(*height);
            return true;
        },
        "Window: its size in points");
    table.value(
        "--ads", "on|off", "on or off",
        [&options](const std::string& text) {
            if (text != "on" && text != "off")
                return false;
            // Stays empty when the option is absent, which leaves the choice to the settings
            // record in configureAds.
            options.ads = text == "on";
            return true;
        },
        "Ads on or off (off: no ad is ever shown)");
    table.value(
        "--ad-server", "URL", "an http:// or https:// URL",
        [&options](const std::string& text) {
            const bool web = text.rfind("http://", 0) == 0 || text.rfind("https://", 0) == 0;
            if (!web || text.find_first_of(" \t\r\n") != std::string::npos)
                return false;
            options.adServer = text;
            return true;
        },
        "Take ads from this ad server's VAST documents instead of the offline house ads");
    table.value(
        "--leaderboard", "URL", "http://HOST[:PORT] or https://HOST[:PORT]",
        [&options](const std::string& text) {
            if (!game_services::ClientConfiguration::serverUrlValid(text))
                return false;
            options.leaderboard = text;
            return true;
        },
        "Sign in and report scores to this leaderboard server (corvane-leaderboard) instead of "
        "the leaderboard on this machine");
}

constexpr const char* kProgram = "corvane";

// A usage error, reported as "corvane: <message>".
struct UsageError {
    std::string message;
};

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// Hands each declaration to CLI11 and collects the switch names for rejectSwitchValues. It keeps a
// reference to the CLI::App, which must outlive it.
class CliTable final : public OptionTable {
  public:
    explicit CliTable(CLI::App& cli) : cli_(cli) {}

    void flag(const std::string& name, bool& target, const std::string& help) override {
        cli_.add_flag(name, target, help);
        switches_.push_back(name);
    }

    void value(const std::string& name, const std::string& placeholder, const std::string& accepts,
               Reader read, const std::string& help) override {
        // Receives all texts given for one option. Checking here puts the option's name and what
        // it accepts into each message, as in: --car accepts a whole number from 0 to 99, not "x".
        // UsageError is not a CLI11 error, so it travels on to its own handler in parseOptions.
        auto take = [name, accepts, read = std::move(read)](const CLI::results_t& given) {
            if (given.size() > 1)
                throw UsageError{name + " is given more than once"};
            if (given.empty() || given.front().empty())
                throw UsageError{name + " needs a value: " + accepts};
            if (!read(given.front()))
                throw UsageError{name + " accepts " + accepts + ", not " + quoted(given.front())};
            return true;
        };
        // expected(0, 1) lets a missing value through to `take`, and TakeAll a repeated option;
        // without them the parser would settle both cases itself, in its own way.
        cli_.add_option(name, CLI::callback_t(take), help + "; " + accepts)
            ->type_name(placeholder)
            ->expected(0, 1)
            ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    }

    // The parser would read "--headless=no" as a value to convert; a switch
    // takes none.
    void rejectSwitchValues(int argc, const char* const* argv) const {
        // Scans the raw arguments, starting after the program's name. "--size=800x600" passes,
        // because "--size" is not among the switches.
        for (int i = 1; i < argc; ++i) {
            const std::string_view argument = argv[i];
            const auto equals = argument.find('=');
            if (equals == std::string_view::npos)
                continue;
            const std::string name(argument.substr(0, equals));
            if (std::find(switches_.begin(), switches_.end(), name) != switches_.end())
                throw UsageError{name + " is a switch and takes no value"};
        }
    }

  private:
    CLI::App& cli_;
    // The parser's own switches are not declared through flag, so they are listed from the start.
    std::vector<std::string> switches_{"--help", "-h", "--version"};
};

}  // namespace

// The whole text must be the number: "12" and "-3" are read, while "", "12x", " 12", "+12" and a
// number too large for long long give nothing.
std::optional<long long> parseWholeNumber(std::string_view text) {
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

std::optional<double> parseFiniteNumber(std::string_view text) {
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // from_chars also reads "inf" and "nan", which would slip past or upset a range check, so
    // finiteness is tested separately.
    if (text.empty() || error != std::errc() || stop != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

namespace {

std::string wholeNumbersFrom(long long low, long long high) {
    return "a whole number from " + std::to_string(low) + " to " + std::to_string(high);
}

// Makes the Reader that the wholeNumber overloads share. The range is tested as long long before
// `assign` narrows the number, so 4294967296 for a 32-bit target is refused instead of wrapping to
// 0.
OptionTable::Reader wholeNumberReader(long long low, long long high,
                                      std::function<void(long long)> assign) {
    return [low, high, assign = std::move(assign)](const std::string& text) {
        const auto number = parseWholeNumber(text);
        if (!number || *number < low || *number > high)
            return false;
        assign(*number);
        return true;
    };
}

}  // namespace

void OptionTable::wholeNumber(const std::string& name, int& target, int low, int high,
                              const std::string& help) {
    value(name, "N", wholeNumbersFrom(low, high),
          wholeNumberReader(low, high,
                            [&target](long long number) { target = static_cast<int>(number); }),
          help);
}

// An absent option leaves this target empty, where the plain int overload leaves the value it had.
void OptionTable::wholeNumber(const std::string& name, std::optional<int>& target, int low,
                              int high, const std::string& help) {
    value(name, "N", wholeNumbersFrom(low, high),
          wholeNumberReader(low, high,
                            [&target](long long number) { target = static_cast<int>(number); }),
          help);
}

void OptionTable::wholeNumber(const std::string& name, std::optional<std::uint32_t>& target,
                              const std::string& help) {
    // 4294967295 fits long long, so the same reader serves the full unsigned range.
    constexpr long long kHigh = std::numeric_limits<std::uint32_t>::max();
    value(
        name, "N", wholeNumbersFrom(0, kHigh),
        wholeNumberReader(
            0, kHigh, [&target](long long number) { target = static_cast<std::uint32_t>(number); }),
        help);
}

void OptionTable::number(const std::string& name, double& target, double low, double high,
                         const std::string& help) {
    // std::to_string writes six decimals; trailing zeros go first, then a bare point. 0.020000
    // shows as "0.02" and 86400.000000 as "86400", whose own zeros are kept because the point ends
    // the search.
    const auto shown = [](double bound) {
        std::string text = std::to_string(bound);
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.')
            text.pop_back();
        return text;
    };
    value(
        name, "X", "a number from " + shown(low) + " to " + shown(high),
        [&target, low, high](const std::string& text) {
            const auto number = parseFiniteNumber(text);
            // Both bounds are themselves accepted.
            if (!number || *number < low || *number > high)
                return false;
            target = *number;
            return true;
        },
        help);
}

void OptionTable::text(const std::string& name, std::string& target, const std::string& help) {
    // The reader takes any text it gets; CliTable::value has already refused an empty one.
    value(
        name, "TEXT", "a text that is not empty",
        [&target](const std::string& text) {
            target = text;
            return true;
        },
        help);
}

void OptionTable::choice(const std::string& name, std::optional<int>& target,
                         const std::vector<std::pair<std::string, int>>& values,
                         const std::string& help) {
    std::string names;
    for (const auto& [choiceName, choiceValue] : values)
        names += (names.empty() ? "" : ", ") + choiceName;
    // `values` is captured by copy, because the caller's list may be a temporary that is gone
    // before the parse runs the reader.
    value(
        name, "NAME", "one of " + names,
        [&target, values](const std::string& text) {
            for (const auto& [choiceName, choiceValue] : values) {
                if (choiceName == text) {
                    target = choiceValue;
                    return true;
                }
            }
            // Names must match exactly: "Flat" is not "flat".
            return false;
        },
        help);
}

void OptionTable::fileInExistingFolder(const std::string& name, std::string& target,
                                       const std::string& help) {
    value(
        name, "PATH", "the path of a file in an existing folder",
        [&target](const std::string& text) {
            // The file may be missing, but its folder must exist. "shot.png" has no parent and is
            // looked for in "."; "out/" has no file name and is refused, as is a path that names
            // an existing folder.
            const std::filesystem::path path(text);
            const std::filesystem::path folder =
                path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
            // With an error_code, is_directory returns false on a failed lookup instead of
            // throwing out of the parse.
            std::error_code error;
            if (!path.has_filename() || !std::filesystem::is_directory(folder, error) ||
                std::filesystem::is_directory(path, error))
                return false;
            target = text;
            return true;
        },
        help);
}

// Returns the code to exit with at once: 0 after printing the help or version, kUsageExitCode
// after an error. An empty result means the program goes on.
std::optional<int> parseOptions(int argc, const char* const* argv, std::ostream& out,
                                std::ostream& err,
                                const std::function<void(OptionTable&)>& declare) {
    CLI::App cli{"Corvane, an endless highway traffic racer", kProgram};
    cli.set_version_flag("--version", std::string(kProgram) + " " + CORVANE_VERSION,
                         "Print the version and exit");
    // Makes the parser collect unknown arguments instead of failing on them, so that the check
    // after the parse can name the first one.
    cli.allow_extras();
    CliTable table(cli);
    declare(table);
    // CLI11 reports --help and --version by throwing, and both types derive from ParseError, so
    // their handlers must stand before the general one.
    try {
        table.rejectSwitchValues(argc, argv);
        cli.parse(argc, argv);
        // Reached only if the parse did not throw, so a request for help or a bad value is
        // answered ahead of an unknown argument.
        if (const auto extra = cli.remaining(); !extra.empty())
            throw UsageError{"does not know " + quoted(extra.front()) + " (see --help)"};
    } catch (const CLI::CallForHelp&) {
        out << cli.help();
        return 0;
    } catch (const CLI::CallForVersion& version) {
        out << version.what() << "\n";
        return 0;
    } catch (const CLI::ParseError& error) {
        err << kProgram << ": " << error.what() << std::endl;
        return kUsageExitCode;
    } catch (const UsageError& error) {
        err << kProgram << ": " << error.message << std::endl;
        return kUsageExitCode;
    }
    return std::nullopt;
}

CommandLine readCommandLine(int argc, const char* const* argv, std::ostream& out,
                            std::ostream& err) {
    CommandLine result;
    // The readers refer to result.options, and the table that holds them is gone when parseOptions
    // returns. Options read before an error may already be set, so callers must look at exitNow
    // first.
    result.exitNow = parseOptions(argc, argv, out, err, [&result](OptionTable& table) {
        declareOptions(table, result.options);
    });
    return result;
}

}  // namespace app
