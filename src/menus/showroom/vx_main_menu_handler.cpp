/*
 * Runs the menu scene from saved state: awake builds hidden copies of the catalog cars, takes the
 * saved index and shows that car, and browsing or buying goes back through SpawnCar, which works
 * out the buttons from ownership in the save. carIndex ties together the catalog, cars,
 * currentCarControllers and currentModAppliers, so the lists must keep the same order. Panels are
 * switched by EnableMenu or EnableMenu2, and SelectScene saves the car and starts the load whose
 * progress update shows.
 */
#include "menus/showroom/vx_main_menu_handler.h"

#include <algorithm>

#include "gameplay/common/number_format.h"
#include "gameplay/settings/catalog_choices.h"
#include "gameplay/settings/vx_corvane_properties.h"
#include "gameplay/settings/vx_player_cars.h"
#include "menus/mods/vx_mod_applier.h"
#include "menus/roles/menu_roles.h"
#include "platform/engine/audio.h"
#include "platform/engine/physics.h"
#include "platform/engine/ui.h"
#include "platform/vehicle.h"
#include "saved_state/saved_game.h"

namespace menus {

namespace {

saved_state::SavedGame saved() {
    return saved_state::SavedGame::current();
}

const gameplay::Cars& entry(int index) {
    return gameplay::VX_PlayerCars::Instance().cars.at(static_cast<std::size_t>(index));
}

void setActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (object)
        object->setActive(active);
}

engine::Text* firstText(const engine::Ref<engine::SceneObject>& object) {
    return object ? object->getComponentInChildren<engine::Text>(true) : nullptr;
}

}  // namespace

VX_MainMenuHandler* VX_MainMenuHandler::Instance() {
    return engine::runtime().findObjectOfType<VX_MainMenuHandler>();
}

// Time scale goes back to 1 because the pause panel sets it to 0. CreateCars has to fill cars
// before SpawnCar can show one, and checksound comes last so that the saved sound choice replaces
// the full volume set here.
void VX_MainMenuHandler::awake() {
    engine::time().setTimeScale(1.0f);
    engine::AudioListener::volume = 1.0f;
    if (HighScore)
        HighScore->text = std::to_string(saved().bestScore());
    startMusic();
    carIndex = gameplay::selectedPlayerCarIndex(saved());
    CreateCars();
    SpawnCar();
    checksound();
}

void VX_MainMenuHandler::startMusic() {
    const auto& clips = gameplay::VX_CorvaneProperties::Instance().mainMenuClips;
    if (clips.empty())
        return;
    const auto& clip =
        clips[static_cast<std::size_t>(engine::random().range(0, static_cast<int>(clips.size())))];
    vehicle::createAudioSource(sceneObject(), {.name = kSoundtrackName,
                                               .clip = clip.get(),
                                               .volume = 1.0f,
                                               .loop = true,
                                               .playNow = true});
}

// The lists are sized to the catalog first and filled by index, so an entry without a model leaves
// an empty slot instead of shifting the later cars.
void VX_MainMenuHandler::CreateCars() {
    const auto& catalog = gameplay::VX_PlayerCars::Instance().cars;
    cars.assign(catalog.size(), {});
    currentCarControllers.assign(catalog.size(), {});
    currentModAppliers.assign(catalog.size(), {});
    for (std::size_t i = 0; i < catalog.size(); ++i) {
        engine::SceneObject* model = catalog[i].playerCar.get();
        if (!model)
            continue;
        engine::SceneObject& copy = engine::runtime().instantiate(*model);
        cars[i] = &copy;
        auto* controller = copy.getComponent<vehicle::VehicleController>();
        if (controller) {
            controller->canControl = false;
            controller->engineRunning = false;
        }
        // A car on display stands on its podium: physics leaves it where it is put.
        if (auto* body = copy.getComponent<engine::Rigidbody>())
            body->setKinematic(true);
        copy.setActive(false);
        currentCarControllers[i] = controller;
        currentModAppliers[i] = copy.getComponent<VX_ModApplier>();
    }
}

// The range is checked before the cast, since a negative carIndex would become a huge unsigned
// index. An empty slot also gives null.
engine::SceneObject* VX_MainMenuHandler::displayedCar() const {
    if (carIndex < 0 || carIndex >= static_cast<int>(cars.size()))
        return nullptr;
    return cars[static_cast<std::size_t>(carIndex)].get();
}

void VX_MainMenuHandler::SpawnCar() {
    engine::SceneObject* car = displayedCar();
    if (!car)
        return;
    const gameplay::Cars& shown = entry(carIndex);
    // The save is keyed by the copy's name, which BuyCar uses as well; renaming a copy would cut
    // it off from its saved ownership.
    saved_state::CarSave keys = saved().car(car->name());
    if (shown.price <= 0 || shown.unlocked)
        keys.setOwned();
    engine::Text* price = firstText(buyCarButton);
    if (keys.owned()) {
        if (price)
            price->text.clear();
        setActive(buyCarButton, false);
        setActive(selectCarButton, true);
        setActive(modCarPanel, true);
    } else {
        setActive(selectCarButton, false);
        setActive(buyCarButton, true);
        setActive(modCarPanel, false);
        if (price)
            price->text = gameplay::formatF0(shown.price);
    }
    // All copies are hidden and put on the spawn point before the chosen one is activated, so one
    // car stands there at a time, whichever was shown before.
    for (const auto& copy : cars) {
        if (!copy)
            continue;
        copy->setActive(false);
        if (carSpawnLocation) {
            copy->transform().setPositionAndRotation(carSpawnLocation->position(),
                                                     carSpawnLocation->rotation());
        }
    }
    car->setActive(true);
}

void VX_MainMenuHandler::BuyCar() {
    engine::SceneObject* car = displayedCar();
    if (!car)
        return;
    saved_state::SavedGame game = saved();
    const std::string name = car->name();
    // Ownership is set in the callback handed to purchase. A false result opens InsuffDialog and
    // leaves the buttons alone; otherwise SpawnCar reads the save again and offers selection in
    // place of buying.
    if (!game.purchase(entry(carIndex).price, [&] { game.car(name).setOwned(); })) {
        setActive(InsuffDialog, true);
        return;
    }
    SpawnCar();
}

void VX_MainMenuHandler::SelectCar() {
    saved().setSelectedPlayerCarIndex(carIndex);
}

void VX_MainMenuHandler::PositiveCarIndex() {
    // Wraps at the end: with 5 cars, 3 goes to 4 and 4 to 0; NegativeCarIndex takes 0 back to 4.
    carIndex = carIndex + 1 < static_cast<int>(cars.size()) ? carIndex + 1 : 0;
    SpawnCar();
}

void VX_MainMenuHandler::NegativeCarIndex() {
    carIndex = carIndex - 1 < 0 ? static_cast<int>(cars.size()) - 1 : carIndex - 1;
    SpawnCar();
}

// Acts as a toggle: a panel that is already active is closed and nothing opens in its place.
// Otherwise the listed panels are closed before the chosen one opens, because it may be one of
// them.
void VX_MainMenuHandler::EnableMenu(engine::SceneObject* activeMenu) {
    if (!activeMenu)
        return;
    if (activeMenu->activeSelf()) {
        activeMenu->setActive(false);
        return;
    }
    for (const auto* panel : {&upgradeStats, &optionsMenu, &carSelectionMenu, &modsSelectionMenu,
                              &sceneSelectionMenu, &coinsMenu, &creditsMenu, &loadingScreen})
        setActive(*panel, false);
    setActive(Logo, activeMenu == mainMenu.get());
    for (const auto* panel : {&carSelection, &CustomizationPanel, &mainMenu})
        setActive(*panel, false);
    activeMenu->setActive(true);
    if (activeMenu == mainMenu.get()) {
        if (auto* ads = engine::runtime().findObjectOfType<BannerAds>())
            ads->HideAdBanner();
    }
    // upgradeStats was closed with the others above, so it is turned back on here for these two
    // panels.
    if (activeMenu == carSelection.get() || activeMenu == CustomizationPanel.get())
        setActive(upgradeStats, true);
}

// Switches fixed pairs: 0 and 1 car selection against the main menu, 3 and 2 the options against
// it. Unlike EnableMenu it leaves the logo, the banner and other panels alone.
void VX_MainMenuHandler::EnableMenu2(int index) {
    switch (index) {
        case 0:
            setActive(mainMenu, false);
            setActive(carSelectionMenu, true);
            break;
        case 1:
            setActive(mainMenu, true);
            setActive(carSelectionMenu, false);
            break;
        case 2:
            setActive(mainMenu, true);
            setActive(optionsMenu, false);
            break;
        case 3:
            setActive(optionsMenu, true);
            setActive(mainMenu, false);
            break;
        case 6:
            engine::openLink(storePageLink);
            break;
        default:
            break;
    }
}

void VX_MainMenuHandler::SelectMode(int modeIndex) {
    saved().setSelectedModeIndex(modeIndex);
    EnableMenu(sceneSelectionMenu.get());
}

void VX_MainMenuHandler::SelectScene(int levelIndex) {
    // The displayed car's index is saved before the load begins; async is kept so that update can
    // follow the progress.
    SelectCar();
    EnableMenu(loadingScreen.get());
    async = engine::runtime().loadSceneAsync(levelIndex);
}

void VX_MainMenuHandler::QuitGame() {
    engine::runtime().quit();
}

void VX_MainMenuHandler::update() {
    // Read afresh on each update, so purchases and rewards need not touch the label; 1500 shows as
    // 1500$.
    if (currency)
        currency->text = std::to_string(saved().currency()) + "$";
    if (async && !async->isDone() && loadingBar)
        loadingBar->setValue(async->progress());
}

void VX_MainMenuHandler::checksound() {
    if (!soundbtn)
        return;
    // Set without notifying, so showing the saved choice does not count as a click on the switch.
    soundbtn->setIsOnWithoutNotify(saved().soundOn());
    engine::AudioListener::volume = soundbtn->isOn() ? 1.0f : 0.0f;
}

void VX_MainMenuHandler::btnSoundClick() {
    if (!soundbtn)
        return;
    const bool on = soundbtn->isOn();
    saved().setSoundOn(on);
    engine::AudioListener::volume = on ? 1.0f : 0.0f;
}

void VX_MainMenuHandler::showRewardedInfoDialog(engine::SceneObject* prevDialog) {
    setActive(rewardedInfoDial, true);
    if (prevDialog)
        prevDialog->setActive(false);
}

void VX_MainMenuHandler::watchRewardedvideo() {
    setActive(rewardedInfoDial, false);
    ads::VideoAdService& service = ads::VideoAdService::instance();
    service.initialize(videoAdGameId);
    ads::ShowOptions options;
    // The result can come after the menu is gone; the Ref is tested so that the callback then does
    // nothing.
    options.resultCallback = [self = engine::Ref<VX_MainMenuHandler>(this)](ads::ShowResult r) {
        if (self)
            self->VideoResultHandler(r);
    };
    if (service.isReady(kVideoPlacement))
        service.show(kVideoPlacement, std::move(options));
    else
        setActive(rewardedFailDialog, true);
}

// Just a finished video pays out; skipped or failed ones are logged and leave the balance alone.
void VX_MainMenuHandler::VideoResultHandler(ads::ShowResult result) {
    switch (result) {
        case ads::ShowResult::Finished: {
            engine::logDebug("Ad Finished. Rewarding player...");
            setActive(rewardedSuccessDial, true);
            saved().addCurrency(kVideoReward);
            break;
        }
        case ads::ShowResult::Skipped:
            engine::logDebug("Ad Skipped");
            break;
        case ads::ShowResult::Failed:
            engine::logDebug("Ad failed");
            break;
    }
}

void VX_MainMenuHandler::dismissDialog(engine::SceneObject* dialog) {
    if (dialog)
        dialog->setActive(false);
}

}  // namespace menus
