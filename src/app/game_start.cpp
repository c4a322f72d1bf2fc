#include "app/game_start.h"

#include "content/content.h"
#include "gameplay/settings/settings_startup.h"
#include "platform/engine/input.h"

namespace app {

int startGame(engine::Engine& engine) {
    if (const int failed = gameplay::loadAllSettings())
        return failed;
    engine.subsystem<engine::Input>();
    content::registerContent();
    content::registerScenes(engine);
    return 0;
}

}  // namespace app
