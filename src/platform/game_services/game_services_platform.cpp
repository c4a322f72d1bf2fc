/*
 * Thin static entry points that hand the game's configuration and activation to the running
 * engine's GameServicesState, which keeps the resulting state.
 */
#include "platform/game_services/game_services_platform.h"

#include "platform/game_services/game_services_state.h"

namespace game_services {

bool GameServicesPlatform::debugLogEnabled = false;

void GameServicesPlatform::initializeInstance(const ClientConfiguration& config) {
    GameServicesState::current().configure(config);
}

void GameServicesPlatform::activate() {
    GameServicesState::current().activate();
}

}  // namespace game_services
