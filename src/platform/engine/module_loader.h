#pragma once
// Optional parts of the program built as modules of their own, so that the
// libraries they bring are linked only when a player first needs them.

#include <filesystem>
#include <string>

namespace engine {

// Opens the module installed at `installed` (relative to the program's
// prefix), else the build tree's `built`, and looks up `entry`: its address,
// or null with the reason in `problem`. Each module is opened once and kept.
void* loadModuleEntry(const std::filesystem::path& installed, const std::filesystem::path& built,
                      const char* entry, std::string& problem);

}  // namespace engine
