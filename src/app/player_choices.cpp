/*
 * Settles which scene to start in and stores the player's choices in the saved game. The scene is
 * checked first, then the car, and the setters run only once their own checks have passed. Mode,
 * view and quality come last, so a refused scene or car returns before any setter has run.
 */
#include "app/player_choices.h"

#include <ostream>
#include <string>

#include "content/content.h"
#include "gameplay/settings/catalog_choices.h"
#include "gameplay/settings/vx_player_cars.h"
#include "platform/engine.h"
#include "platform/engine/render.h"
#include "saved_state/saved_game.h"

namespace app {

namespace {

std::optional<int> sceneIndex(const engine::Engine& engine, const std::string& scene) {
    // Text that parses as a whole number is treated as an index and nothing else: an index past
    // the build list fails here and is not tried as a scene name.
    if (const auto index = parseWholeNumber(scene)) {
        if (*index >= 0 && *index < engine.sceneCount())
            return static_cast<int>(*index);
        return std::nullopt;
    }
    const int index = engine.sceneIndex(scene);
    return index >= 0 ? std::optional<int>(index) : std::nullopt;
}

// Both ends are included, so 2 to 4 gives "2, 3, 4"; the list is empty when last is below first.
std::string sceneList(int first, int last) {
    std::string list;
    for (int i = first; i <= last; ++i)
        list += (list.empty() ? "" : ", ") + std::to_string(i);
    return list;
}

}  // namespace

std::optional<int> applyChoices(engine::Engine& engine, const Options& options, std::ostream& err) {
    const int first = options.headless ? content::kHighwayDayScene : content::kMainMenuScene;
    // Headless runs drive a highway; a window may start in any scene.
    const int last = options.headless ? content::kHighwaySnowScene : engine.sceneCount() - 1;
    int scene = first;
    if (!options.scene.empty()) {
        const auto index = sceneIndex(engine, options.scene);
        // The range is tested again after the lookup, because a scene can be in the build list and
        // still lie outside the highways a headless run accepts.
        if (!index || *index < first || *index > last) {
            err << "corvane: --scene accepts " << (options.headless ? "a highway scene" : "a scene")
                << " by build index (" << sceneList(first, last) << ") or by name, not \""
                << options.scene << "\"" << std::endl;
            return std::nullopt;
        }
        scene = *index;
    }
    saved_state::SavedGame saved(engine.prefs());
    if (options.car) {
        const int cars = static_cast<int>(gameplay::VX_PlayerCars::Instance().cars.size());
        // With 5 cars in the catalog, index 5 is refused and the message offers 0 to 4. This comes
        // before the ownership test, so that test is not asked about an index past the end.
        if (*options.car >= cars) {
            err << "corvane: --car accepts a catalog index from 0 to " << cars - 1 << ", not \""
                << *options.car << "\"" << std::endl;
            return std::nullopt;
        }
        if (!gameplay::carOwned(saved, *options.car)) {
            err << "corvane: --car accepts an owned car; car " << *options.car
                << " is not bought yet" << std::endl;
            return std::nullopt;
        }
        saved.setSelectedPlayerCarIndex(*options.car);
    }
    // An option that was not given leaves the stored value as it is.
    if (options.mode)
        saved.setSelectedModeIndex(*options.mode);
    if (options.view)
        saved.setVrOn(*options.view == 1);
    if (options.quality)
        engine::QualitySettings::setLevel(*options.quality);
    return scene;
}

}  // namespace app
