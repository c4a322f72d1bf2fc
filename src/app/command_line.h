#pragma once
// The program's command line, all in one place: every option with its help
// text and the values it accepts. A bad value, an unknown option or a missing
// value is one line on the error stream naming the option and what it
// accepts, and exit code 2; --help and --version print and exit 0.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace app {

struct Options {
    std::string prefsPath;  // empty: the default location
    bool headless = false;
    int frames = 0;
    double seconds = 0.0;    // 0: not given
    double frameTime = 0.0;  // 0: the real time
    std::string screenshot;
    std::optional<std::uint32_t> seed;
    // A build index or a scene name, checked against the build list once the
    // game has started (app::applyChoices); empty: the default.
    std::string scene;
    bool autopilot = false;
    // The player's choices, stored as the menu stores them.
    std::optional<int> mode;  // a stored mode index
    std::optional<int> car;   // a catalog index
    std::optional<int> view;  // 0 the flat screen, 1 the stereo headset view
    std::optional<int> quality;
    bool fullscreen = false;
    bool launchClock = false;  // print the clock at the first frame
    bool verbose = false;      // the log's debug lines too
    int width = 1280;
    int height = 720;
    // Ads: on or off (none: the ad settings record decides), and the ad
    // server to take them from (empty: the record's, else the offline house ads).
    std::optional<bool> ads;
    std::string adServer;
    // The leaderboard server (empty: the "GameServicesServer" setting, else
    // the leaderboard on this machine).
    std::string leaderboard;
};

inline constexpr int kUsageExitCode = 2;

// Either the options to run with, or the code to exit with at once (help,
// version, or a usage error already reported on `err`).
struct CommandLine {
    Options options;
    std::optional<int> exitNow;
};

class OptionTable;

// The program's own options.
CommandLine readCommandLine(int argc, const char* const* argv, std::ostream& out,
                            std::ostream& err);

// The parser under readCommandLine, for the options `declare` puts in the
// table: nothing to run with once it returns an exit code.
std::optional<int> parseOptions(int argc, const char* const* argv, std::ostream& out,
                                std::ostream& err,
                                const std::function<void(OptionTable&)>& declare);

// Declaring options: one call per option, with its checks. Each reads the
// option's one value into its target; the target keeps its default while the
// option is absent.
class OptionTable {
  public:
    // Turns the text into the target, or returns false when it is not one of
    // the accepted values.
    using Reader = std::function<bool(const std::string& text)>;

    virtual ~OptionTable() = default;

    virtual void flag(const std::string& name, bool& target, const std::string& help) = 0;
    // The general form: `accepts` completes "--name accepts ..." in the error
    // line ("a whole number from 0 to 4"); `placeholder` stands for the value
    // in the help ("N", "PATH").
    virtual void value(const std::string& name, const std::string& placeholder,
                       const std::string& accepts, Reader read, const std::string& help) = 0;

    void wholeNumber(const std::string& name, int& target, int low, int high,
                     const std::string& help);
    void wholeNumber(const std::string& name, std::optional<int>& target, int low, int high,
                     const std::string& help);
    void wholeNumber(const std::string& name, std::optional<std::uint32_t>& target,
                     const std::string& help);
    // A finite decimal number from `low` to `high`.
    void number(const std::string& name, double& target, double low, double high,
                const std::string& help);
    void text(const std::string& name, std::string& target, const std::string& help);
    // One of the named values ("OneWay", "TwoWay", ...), by name.
    void choice(const std::string& name, std::optional<int>& target,
                const std::vector<std::pair<std::string, int>>& values, const std::string& help);
    // A file path whose folder exists; the file need not (it may be created).
    void fileInExistingFolder(const std::string& name, std::string& target,
                              const std::string& help);
};

// Strict conversions the table uses, exposed for options of other shapes.
std::optional<long long> parseWholeNumber(std::string_view text);
std::optional<double> parseFiniteNumber(std::string_view text);

}  // namespace app
