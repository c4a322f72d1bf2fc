/*
 * Tests names and ids by length and permitted characters, and scores by range.
 */
#include "platform/game_services/board/input_rules.h"

#include <algorithm>

namespace game_services {

namespace {

// Plain ASCII ranges do not depend on the locale, and the bytes of an accented UTF-8 letter match
// none of them.
bool idCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.';
}

}  // namespace

bool validPlayerName(std::string_view name) {
    if (name.size() < kMinPlayerName || name.size() > kMaxPlayerName)
        return false;
    // The length check comes first, so front() and back() have a character to read.
    if (name.front() == ' ' || name.back() == ' ')
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) { return idCharacter(c) || c == ' '; });
}

bool validBoardId(std::string_view id) {
    // The empty test is needed because all_of is true for an empty range.
    return !id.empty() && id.size() <= kMaxBoardId &&
           std::all_of(id.begin(), id.end(), idCharacter);
}

bool validScore(std::int64_t score) {
    return score >= 0 && score <= kMaxScore;
}

}  // namespace game_services
