#pragma once
// The game-services platform: sign-in, leaderboard reports and the
// leaderboard screen, on this machine by default or against the leaderboard
// server (corvane-leaderboard) when one is named.

#include "platform/game_services/client_configuration.h"
#include "platform/game_services/game_services_platform.h"
#include "platform/game_services/social.h"
