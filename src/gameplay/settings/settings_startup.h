#pragma once
// Start-up check of the four settings records.

namespace gameplay {

inline constexpr int kSettingsExitCode = 2;

// Loads every settings record. Returns 0, or logs one line naming the file,
// the field and what was expected and returns kSettingsExitCode, which main()
// exits with: the game does not start on a missing or malformed record.
int loadAllSettings();

}  // namespace gameplay
