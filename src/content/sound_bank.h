#pragma once
// The game's sounds, made in code and registered in engine::assets<AudioClip>()
// under the names the settings records and the car templates use.

#include <string_view>

namespace content {

inline constexpr std::string_view kEngineLoopClip = "VX_EngineLoop";
inline constexpr std::string_view kTrafficEngineLoopClip = "VX_TrafficEngineLoop";
inline constexpr std::string_view kHornClip = "VX_Horn";
inline constexpr std::string_view kExplosionClip = "VX_Explosion";
inline constexpr std::string_view kImpactClip = "VX_Impact";
inline constexpr std::string_view kWindLoopClip = "VX_WindLoop";
inline constexpr std::string_view kTyreLoopClip = "VX_TyreLoop";
inline constexpr std::string_view kBoostLoopClip = "VX_BoostLoop";
inline constexpr std::string_view kCountdownBeepClip = "VX_CountdownBeep";
inline constexpr std::string_view kCountdownGoClip = "VX_CountdownGo";

// Registers every clip once per process; later calls change nothing.
void registerSounds();

}  // namespace content
