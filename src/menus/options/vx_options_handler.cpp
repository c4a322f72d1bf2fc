/*
 * Turns pause and resume requests into one call, Paused() on the gameplay handler, and reacts to
 * that handler's OnPaused and OnResumed events by switching panels, time scale and sound.
 * ResumeGame deals with the ads and the stereo view's flat canvas before the call; the panels
 * themselves change in the event methods. The subscriptions last from onEnable to onDisable, so a
 * disabled panel does not react.
 */
#include "menus/options/vx_options_handler.h"

#include "gameplay/camera/car_camera.h"
#include "gameplay/run/game_over_services.h"
#include "gameplay/run/vx_gameplay_handler.h"
#include "menus/roles/menu_roles.h"
#include "platform/engine/audio.h"
#include "platform/engine/input.h"
#include "saved_state/saved_game.h"

namespace menus {

namespace {

using gameplay::VX_GamePlayHandler;

template <class Role>
Role* inScene() {
    return engine::runtime().findObjectOfType<Role>();
}

bool stereoView() {
    return saved_state::SavedGame::current().vrOn();
}

void flatCanvas(bool paused) {
    if (auto* view = inScene<PauseCanvasSwitch>())
        view->setNormalCanvasonPause(paused);
}

void setActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (object)
        object->setActive(active);
}

// Music is the gameplay controller's own child; every other source is muted.
template <class MusicFn, class OtherFn>
void forEachSource(MusicFn music, OtherFn other) {
    // Without a gameplay handler, controller is null and all sources go to other. The test looks
    // at the direct parent, so a source deeper below the controller counts as other too.
    const VX_GamePlayHandler* run = VX_GamePlayHandler::Instance();
    const engine::SceneObject* controller = run ? &run->sceneObject() : nullptr;
    for (engine::AudioSource* source : engine::runtime().findObjectsOfType<engine::AudioSource>()) {
        if (controller && source->sceneObject().parent() == controller)
            music(*source);
        else
            other(*source);
    }
}

}  // namespace

void VX_OptionsHandler::onEnable() {
    // The callbacks hold a Ref and test it, so an event that arrives after this object is gone
    // does nothing.
    const engine::Ref<VX_OptionsHandler> self(this);
    pausedToken_ = VX_GamePlayHandler::OnPaused.subscribe([self] {
        if (self)
            self->OnPaused();
    });
    resumedToken_ = VX_GamePlayHandler::OnResumed.subscribe([self] {
        if (self)
            self->OnResumed();
    });
}

void VX_OptionsHandler::onDisable() {
    VX_GamePlayHandler::OnPaused.unsubscribe(pausedToken_);
    VX_GamePlayHandler::OnResumed.unsubscribe(resumedToken_);
}

void VX_OptionsHandler::update() {
    const engine::Input& in = engine::input();
    const bool back =
        in.key(engine::Key::Escape) || in.gamepadButtonDown(engine::GamepadButton::Start);
    // The key only opens the pause: Escape may stay down over several frames, and the active
    // pausedMenu keeps it from asking again.
    if (!back || (pausedMenu && pausedMenu->activeSelf()))
        return;
    if (stereoView())
        flatCanvas(true);
    ResumeGame(0);
}

void VX_OptionsHandler::ResumeGame(int index) {
    if (index == 1) {
        if (stereoView())
            flatCanvas(false);
        if (auto* banner = inScene<BannerAds>())
            banner->HideAdBanner();
    }
    // A request made while the pause menu is already up skips the ads and the canvas but still
    // reaches Paused().
    if (index == 0 && !(pausedMenu && pausedMenu->activeSelf())) {
        if (auto* ads = inScene<gameplay::InterstitialAds>())
            ads->showAdInter();
        if (auto* banner = inScene<BannerAds>())
            banner->ShowAdBanner();
        if (stereoView())
            flatCanvas(true);
    }
    if (auto* run = VX_GamePlayHandler::Instance())
        run->Paused();
}

void VX_OptionsHandler::OnPaused() {
    setActive(pausedMenu, true);
    setActive(pausedButtons, true);
    forEachSource([](engine::AudioSource& music) { music.volume = kPausedMusicVolume; },
                  [](engine::AudioSource& other) { other.mute = true; });
    engine::time().setTimeScale(0.0f);
}

void VX_OptionsHandler::OnResumed() {
    setActive(pausedMenu, false);
    setActive(pausedButtons, false);
    engine::time().setTimeScale(1.0f);
    // Sets the fixed 0.35 and unmutes, whatever volume or mute state the sources had before the
    // pause.
    forEachSource([](engine::AudioSource& music) { music.volume = kMusicVolume; },
                  [](engine::AudioSource& other) { other.mute = false; });
}

void VX_OptionsHandler::RestartGame() {
    if (auto* banner = inScene<BannerAds>())
        banner->ShowAdBanner();
    if (auto* run = VX_GamePlayHandler::Instance())
        run->RestartGame();
}

void VX_OptionsHandler::MainMenu() {
    if (auto* run = VX_GamePlayHandler::Instance())
        run->MainMenu();
}

void VX_OptionsHandler::OptionsMenu(bool open) {
    // pausedMenu stays as it is, so update goes on ignoring the back key while the options are
    // open.
    setActive(optionsMenu, open);
    setActive(pausedButtons, !open);
}

void VX_OptionsHandler::ChangeCamera() {
    if (auto* camera = inScene<gameplay::CarCamera>())
        camera->ChangeCamera();
}

}  // namespace menus
