#pragma once
// The command line's choices that need the started game (catalog, build list,
// store): checked against them and applied as the menu applies them, so a
// command-line run is a menu run.

#include <iosfwd>
#include <optional>

#include "app/command_line.h"

namespace engine {
class Engine;
}

namespace app {

// Writes --mode, --car and --view to "SelectedModeIndex",
// "SelectedPlayerCarIndex" (a car must be owned) and "VR", sets the --quality level and returns the
// build index to start in: --scene by index or name, else the menu (a window) or the first highway
// (headless). A bad choice is one line on `err` naming the option, and nothing is returned (exit
// with kUsageExitCode).
std::optional<int> applyChoices(engine::Engine& engine, const Options& options, std::ostream& err);

}  // namespace app
