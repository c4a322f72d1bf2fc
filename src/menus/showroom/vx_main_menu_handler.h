#pragma once
// The main menu's controller: the showroom's display copies of every catalog
// car, browsing, buying and selecting them, the menu's panels, the mode and
// scene choice with the background load behind the loading screen, the money
// and best-score labels, the sound switch, the rewarded video of the
// video-ad service for 1000 money, the store-page link and quit. One in the
// menu scene.

#include <memory>
#include <string>
#include <vector>

#include "platform/ads.h"
#include "platform/engine.h"
#include "platform/vehicle.h"

namespace engine {
class Slider;
class Text;
class Toggle;
}  // namespace engine

namespace menus {

class VX_ModApplier;

class VX_MainMenuHandler : public engine::Behaviour<VX_MainMenuHandler> {
  public:
    static constexpr int kVideoReward = 1000;
    static constexpr const char* kVideoPlacement = "rewardedVideo";
    static constexpr const char* kSoundtrackName = "Main Menu Soundtrack";

    // Authored in the scene.
    engine::Ref<engine::Transform> carSpawnLocation;
    engine::Ref<engine::SceneObject> optionsMenu;
    engine::Ref<engine::SceneObject> carSelectionMenu;
    engine::Ref<engine::SceneObject> modsSelectionMenu;
    engine::Ref<engine::SceneObject> sceneSelectionMenu;
    engine::Ref<engine::SceneObject> coinsMenu;
    engine::Ref<engine::SceneObject> creditsMenu;
    engine::Ref<engine::SceneObject> Logo;
    engine::Ref<engine::SceneObject> mainMenu;
    engine::Ref<engine::SceneObject> carSelection;
    engine::Ref<engine::SceneObject> CustomizationPanel;
    engine::Ref<engine::SceneObject> upgradeStats;
    engine::Ref<engine::SceneObject> loadingScreen;
    engine::Ref<engine::Slider> loadingBar;
    engine::Ref<engine::Text> currency;
    engine::Ref<engine::SceneObject> buyCarButton;
    engine::Ref<engine::SceneObject> selectCarButton;
    engine::Ref<engine::SceneObject> modCarPanel;
    engine::Ref<engine::Text> HighScore;
    engine::Ref<engine::SceneObject> InsuffDialog;
    engine::Ref<engine::SceneObject> rewardedFailDialog;
    engine::Ref<engine::SceneObject> rewardedSuccessDial;
    engine::Ref<engine::SceneObject> rewardedInfoDial;
    engine::Ref<engine::Toggle> soundbtn;
    // Configuration of whoever publishes the game.
    std::string videoAdGameId;
    std::string storePageLink;

    // Made at creation.
    std::vector<engine::Ref<engine::SceneObject>> cars;
    int carIndex = 0;
    std::vector<engine::Ref<vehicle::VehicleController>> currentCarControllers;
    std::vector<engine::Ref<VX_ModApplier>> currentModAppliers;
    std::shared_ptr<engine::SceneLoad> async;

    // The menu scene's handler, or null.
    static VX_MainMenuHandler* Instance();

    void CreateCars();
    void SpawnCar();
    void BuyCar();
    void SelectCar();
    void PositiveCarIndex();
    void NegativeCarIndex();
    void EnableMenu(engine::SceneObject* activeMenu);
    void EnableMenu2(int index);
    void SelectMode(int modeIndex);
    void SelectScene(int levelIndex);
    void QuitGame();
    void btnSoundClick();
    void checksound();
    void watchRewardedvideo();
    void VideoResultHandler(ads::ShowResult result);
    void showRewardedInfoDialog(engine::SceneObject* prevDialog);
    void dismissDialog(engine::SceneObject* dialog);

    // The car on display, or null.
    engine::SceneObject* displayedCar() const;

    void awake() override;
    void update() override;

  private:
    void startMusic();
};

}  // namespace menus
