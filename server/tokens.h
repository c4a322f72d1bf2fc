#pragma once
// Sign-in tokens: 32 random bytes as 64 hex digits. The server stores only
// their SHA-256, so a copy of the store signs nobody in.

#include <string>
#include <string_view>

namespace leaderboard_server {

std::string newToken();
// 64 lower-case hex digits.
bool wellFormedToken(std::string_view token);
std::string tokenHash(std::string_view token);

}  // namespace leaderboard_server
