#pragma once
// Bringing the game up in an engine: the settings records, the content and
// the build list.

namespace engine {
class Engine;
}

namespace app {

inline constexpr float kSceneSwitchFadeSeconds = 0.3f;

// Loads the settings records, registers the content and the scenes. Returns
// 0, or the settings' exit code after their one log line.
int startGame(engine::Engine& engine);

}  // namespace app
