#pragma once
// The game-services platform: configured and activated by the game, then
// reached through the engine's social interface (social.h).

#include "platform/game_services/client_configuration.h"

namespace game_services {

class GameServicesPlatform {
  public:
    // Lines about sign-in, reports and the backend in the engine's log
    // (never a token).
    static bool debugLogEnabled;

    // Configures the platform of the running engine. The same configuration
    // again is a no-op that keeps the sign-in.
    static void initializeInstance(const ClientConfiguration& config);
    // Makes it the engine's social platform.
    static void activate();
};

}  // namespace game_services
