#pragma once
// The game's authored content: templates, sounds and scenes, registered at
// start-up.

namespace engine {
class Engine;
}

namespace content {

inline constexpr int kMainMenuScene = 0;
inline constexpr int kHighwayDayScene = 1;
inline constexpr int kHighwayNightScene = 2;
inline constexpr int kHighwayRainScene = 3;
inline constexpr int kHighwaySnowScene = 4;
// The headset's calibration, reached from the menu's options.
inline constexpr int kHeadsetCalibrationScene = 5;

// Names the game's layers and registers every sound clip and template the
// settings records and the run look up, in the running engine. The settings
// records must be loaded first (gameplay::loadAllSettings).
void registerContent();

// The build list: 0 "Main Menu", then the highway scenes (1 "Highway Day"),
// then the headset's calibration.
void registerScenes(engine::Engine& engine);

}  // namespace content
