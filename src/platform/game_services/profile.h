#pragma once
// The local player's profile in the preference store: the name shown on the
// leaderboards (chosen once, a generated one until then) and the sign-in
// token of the server it was issued by. Main thread only.

#include <string>
#include <string_view>

namespace game_services {

inline constexpr std::string_view kServerSettingKey = "GameServicesServer";
inline constexpr std::string_view kPlayerNameKey = "GameServicesPlayer";
inline constexpr std::string_view kTokenKey = "GameServicesToken";
inline constexpr std::string_view kTokenServerKey = "GameServicesTokenServer";

struct Profile {
    // The stored name; a new "Driver NNNN" is stored when there is none or
    // the stored one breaks the name rules.
    static std::string playerName();
    // False (and nothing stored) when the name breaks the rules. A new name
    // forgets the token, which belonged to the old one.
    static bool setPlayerName(const std::string& name);
    // The token issued by `server`, or empty.
    static std::string token(const std::string& server);
    static void setToken(const std::string& server, const std::string& token);
};

}  // namespace game_services
