#pragma once
// The pause panel of a highway scene: pause and resume (also by the back
// key), restart, back to the menu, the options panel and the camera view.
// Pausing freezes time, quietens the music and mutes the rest, shows an
// interstitial and the banner, and in the stereo view brings up the flat
// canvas; resuming undoes them.

#include "gameplay/common/pause_entry.h"
#include "platform/engine.h"

namespace menus {

class VX_OptionsHandler : public engine::Behaviour<VX_OptionsHandler, gameplay::PauseEntry> {
  public:
    static constexpr float kPausedMusicVolume = 0.1f;
    static constexpr float kMusicVolume = 0.35f;

    engine::Ref<engine::SceneObject> pausedMenu;
    engine::Ref<engine::SceneObject> pausedButtons;
    engine::Ref<engine::SceneObject> optionsMenu;

    // 0 the pause entry (and the back key), 1 the resume entry.
    void ResumeGame(int index) override;
    void RestartGame();
    void MainMenu();
    void OptionsMenu(bool open);
    void ChangeCamera();
    void OnPaused();
    void OnResumed();

    void onEnable() override;
    void onDisable() override;
    void update() override;

  private:
    engine::SubscriptionToken pausedToken_ = 0;
    engine::SubscriptionToken resumedToken_ = 0;
};

}  // namespace menus
