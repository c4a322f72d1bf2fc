#pragma once
// Checks the preference store's write-ahead journal (the "-wal" file beside
// it) before SQLite opens it. SQLite silently drops every frame from the first
// broken one on, committed changes included; this finds that case so that it
// can be reported and the journal kept. Frames after the last good one that
// belong to an older journal cycle, and a torn last frame of an unfinished
// write, are normal and not damage.

#include "platform/engine/detail/internal_only.h"

#include <filesystem>
#include <optional>
#include <string>

namespace engine::detail {

// What is wrong with the journal, or nothing when it is absent, empty or fine.
std::optional<std::string> journalDamage(const std::filesystem::path& journal);

}  // namespace engine::detail
