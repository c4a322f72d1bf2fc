// The pause panel of a highway and the option controls.

#include <gtest/gtest.h>

#include "effects/screen/sun_shafts.h"
#include "gameplay/run/game_over_services.h"
#include "gameplay/run/vx_gameplay_handler.h"
#include "gameplay/settings/vx_corvane_properties.h"
#include "menu_fixture.h"
#include "menus/options/option_colours.h"
#include "menus/options/vx_controller_type.h"
#include "menus/options/vx_graphics_level.h"
#include "menus/options/vx_image_effects.h"
#include "menus/options/vx_options_handler.h"
#include "menus/roles/menu_roles.h"
#include "platform/engine/audio.h"
#include "platform/engine/render.h"

namespace menus_test {
namespace {

using gameplay::VX_GamePlayHandler;
using menus::VX_OptionsHandler;

// Stands in for the ad facade and the stereo view: counts their calls.
class CountingServices : public engine::Behaviour<CountingServices>,
                         public gameplay::InterstitialAds,
                         public menus::BannerAds,
                         public menus::PauseCanvasSwitch {
  public:
    // Plain counters, all from 0, so a test can tell one call from two as well as from none.
    int interstitials = 0, bannersShown = 0, bannersHidden = 0, flatOn = 0, flatOff = 0;
    void showAdInter() override { ++interstitials; }
    void ShowAdBanner() override { ++bannersShown; }
    void HideAdBanner() override { ++bannersHidden; }
    // The conditional picks the counter itself, not a copy of its value, so the increment lands in
    // flatOn for true and in flatOff for false.
    void setNormalCanvasonPause(bool paused) override { ++(paused ? flatOn : flatOff); }
};

// Runs the pause panel inside the loaded highway scene and swaps the scene's ad and view objects
// for one that counts calls. Most tests start with ResumeGame(0), which pauses a running game, and
// open the option controls with OptionsMenu(true); ResumeGame(1) resumes. Effects are read from
// the time scale, the audio sources, the camera, the saved options and the engine's quality
// settings. Those quality settings are static, so tests that change them put the default level
// back at the end.
class PauseAndOptions : public MenuFixture {
  protected:
    void SetUp() override {
        MenuFixture::SetUp();
        engine.loadSceneNow(content::kHighwayDayScene);
        step();
        // Found after the scene has loaded and had a frame; the pointer is valid only as long as
        // this scene stays.
        pause = engine.findObjectOfType<VX_OptionsHandler>();
        ASSERT_NE(pause, nullptr);
        // The scene's own facade and view switch make way for one that counts.
        engine.destroyImmediate(*engine.findObject("AdsController"));
        engine.destroyImmediate(*engine.findObject("vrConfig"));
        // Added only after the scene's own objects are gone, so a lookup by interface has this one
        // to find.
        services = &make("Services").addComponent<CountingServices>();
    }
    bool paused() const { return VX_GamePlayHandler::Instance()->paused; }

    VX_OptionsHandler* pause = nullptr;
    CountingServices* services = nullptr;
};

TEST_F(PauseAndOptions, PausingTwiceResumesWithoutASecondAdAndResumeHidesTheBanner) {
    pause->ResumeGame(0);
    EXPECT_TRUE(paused());
    EXPECT_TRUE(pause->pausedMenu->activeSelf());
    EXPECT_EQ(engine::time().timeScale(), 0.0f);
    EXPECT_EQ(services->interstitials, 1);
    EXPECT_EQ(services->bannersShown, 1);
    // The same argument as the first call: on a paused game 0 acts as a toggle and resumes, so the
    // counters must stay at 1.
    pause->ResumeGame(0);
    EXPECT_FALSE(paused()) << "the pause entry on a paused game resumes it";
    EXPECT_EQ(services->interstitials, 1);
    EXPECT_EQ(services->bannersShown, 1);
    EXPECT_EQ(engine::time().timeScale(), 1.0f);

    pause->ResumeGame(0);
    pause->ResumeGame(1);
    EXPECT_FALSE(paused());
    // The game was resumed twice in this test, but the banner was hidden once: the resume through
    // 0 leaves it alone and only the one through 1 hides it.
    EXPECT_EQ(services->bannersHidden, 1);
    EXPECT_EQ(services->flatOn + services->flatOff, 0) << "flat screen: no stereo calls";
}

TEST_F(PauseAndOptions, HoldingTheBackKeyPausesOnceAndInStereoAsksForTheFlatCanvasTwice) {
    saved().setVrOn(true);
    engine::input().simulateKey(engine::Key::Escape, true);
    // Held over five frames. If each frame counted as a new press, the game would flip five times
    // and still end up paused, but with three ads, so the ad count is what gives it away.
    step(5);
    engine::input().simulateKey(engine::Key::Escape, false);
    step();
    EXPECT_TRUE(paused());
    EXPECT_EQ(services->interstitials, 1);
    // A single pause asks for the flat canvas twice. This pins the number of calls as it is, not
    // just that one was made.
    EXPECT_EQ(services->flatOn, 2);
}

TEST_F(PauseAndOptions, WhilePausedTheMusicPlaysQuietlyAndOtherSoundIsMuted) {
    const VX_GamePlayHandler& run = *VX_GamePlayHandler::Instance();
    engine::SceneObject& music = engine.createObject("Test Music");
    // Being a child of the gameplay handler is what sets this source apart as music; the other
    // source has no such parent and is muted.
    music.transform().setParent(&run.sceneObject().transform());
    auto& track = music.addComponent<engine::AudioSource>();
    // Differs from both the paused 0.1 and the resumed 0.35, so neither check can pass on an
    // untouched volume.
    track.volume = 0.8f;
    auto& other = make("Other Sound").addComponent<engine::AudioSource>();
    pause->ResumeGame(0);
    EXPECT_FLOAT_EQ(track.volume, 0.1f);
    EXPECT_FALSE(track.mute);
    EXPECT_TRUE(other.mute);
    pause->ResumeGame(1);
    EXPECT_FLOAT_EQ(track.volume, 0.35f) << "whatever it was before the pause";
    EXPECT_FALSE(other.mute);
}

TEST_F(PauseAndOptions, KeysMoveTheFocusOnlyOnThePausePanel) {
    tap(engine::Key::DownArrow);
    EXPECT_EQ(engine::ui().selected(), nullptr) << "while the run is on, the arrows drive";
    pause->ResumeGame(0);
    // Gives the opened panel a frame before the first arrow arrives.
    step();
    tap(engine::Key::DownArrow);
    ASSERT_NE(engine::ui().selected(), nullptr);
    EXPECT_EQ(engine::ui().selected()->sceneObject().name(), "RESUME Button");
    tap(engine::Key::DownArrow);
    EXPECT_EQ(engine::ui().selected()->sceneObject().name(), "RESTART Button")
        << "the race's own buttons are out of reach";
    // Backspace works as a back key here, like Escape elsewhere.
    tap(engine::Key::Backspace);
    EXPECT_FALSE(paused()) << "back resumes";
}

TEST_F(PauseAndOptions, TheOptionsPanelTakesThePlaceOfThePauseButtons) {
    pause->ResumeGame(0);
    pause->OptionsMenu(true);
    EXPECT_TRUE(pause->optionsMenu->activeSelf());
    // Buttons and options exclude each other: whichever way the call goes, exactly one of the two
    // is active.
    EXPECT_FALSE(pause->pausedButtons->activeSelf());
    pause->OptionsMenu(false);
    EXPECT_FALSE(pause->optionsMenu->activeSelf());
    EXPECT_TRUE(pause->pausedButtons->activeSelf());
}

TEST_F(PauseAndOptions, OptionButtonsHighlightTheStoredChoiceAndStoreTheirOwn) {
    pause->ResumeGame(0);
    pause->OptionsMenu(true);
    step();
    // Reads the button's colour anew on each call, since the highlight is the only visible sign of
    // the stored choice.
    auto tint = [&](const char* name) {
        return object(name).getComponent<engine::Image>()->colour;
    };
    const glm::vec4 selected = menus::kSelectedOption;
    EXPECT_EQ(saved().controllerType(), 0) << "nothing stored: keys, stored at once";
    EXPECT_EQ(tint("STEERING KEYS"), selected);
    EXPECT_NE(tint("STEERING TILT"), selected);
    press("STEERING TILT");
    EXPECT_EQ(saved().controllerType(), 1);
    EXPECT_EQ(tint("STEERING TILT"), selected);
    EXPECT_NE(tint("STEERING KEYS"), selected);

    // Three buttons cover more levels than there are buttons. LOW stands for 1 and HIGH for 5, as
    // the presses below show, and an even level such as 2 belongs to no button, so none is lit.
    for (int level = 0; level < engine::QualitySettings::kLevelCount; ++level) {
        engine::QualitySettings::setLevel(level);
        step();
        int lit = 0;
        for (const char* name : {"GRAPHICS LOW", "GRAPHICS MEDIUM", "GRAPHICS HIGH"})
            lit += tint(name) == selected;
        EXPECT_EQ(lit, level % 2 == 1 ? 1 : 0) << "level " << level;
    }
    press("GRAPHICS LOW");
    EXPECT_EQ(engine::QualitySettings::level(), 1);
    press("GRAPHICS HIGH");
    EXPECT_EQ(engine::QualitySettings::level(), 5);
    // The level is static and would otherwise carry over into the next test.
    engine::QualitySettings::setLevel(engine::QualitySettings::kDefaultLevel);
}

TEST_F(PauseAndOptions, TheQualityLevelChangesWhatTheRaceCameraDraws) {
    auto& camera = *engine.findObject("VX_CarCamera");
    auto* shafts = camera.getComponent<effects::SunShafts>();
    ASSERT_NE(shafts, nullptr);
    // Read before anything changes, because HIGH has to bring back what the scene itself had,
    // which need not be switched on.
    const bool sceneShafts = shafts->enabled();
    const float far = camera.getComponent<engine::Camera>()->farClip();
    pause->ResumeGame(0);
    pause->OptionsMenu(true);
    press("GRAPHICS LOW");
    step();
    EXPECT_FALSE(shafts->enabled());
    // Compared with the scene's own distance and not with a fixed number, so the check holds if
    // the scene's far plane is changed.
    EXPECT_LT(camera.getComponent<engine::Camera>()->farClip(), far);
    EXPECT_LT(engine::QualitySettings::renderScale(), 1.0f);
    press("GRAPHICS HIGH");
    step();
    EXPECT_EQ(shafts->enabled(), sceneShafts);
    EXPECT_FLOAT_EQ(camera.getComponent<engine::Camera>()->farClip(), far);
    EXPECT_FLOAT_EQ(engine::QualitySettings::renderScale(), 1.0f);
    engine::QualitySettings::setLevel(engine::QualitySettings::kDefaultLevel);
}

TEST_F(PauseAndOptions, ImageEffectTogglesFlipZeroAndOneAndLeaveOtherValuesAlone) {
    using saved_state::ImageOption;
    pause->ResumeGame(0);
    pause->OptionsMenu(true);
    step();
    auto tint = [&](const char* name) {
        return object(name).getComponent<engine::Image>()->colour;
    };
    const auto& settings = gameplay::VX_CorvaneProperties::Instance();
    EXPECT_EQ(saved().option(ImageOption::LensFlare), settings._defaultFlares ? 1 : 0)
        << "the camera's defaults came first";
    auto* flares = engine.findObjectOfType<engine::FlareLayer>();
    struct Case {
        int stored;
        int afterClick;
        bool lit;
    };
    // A stored 0 becomes 1 and lights the button, and 1 goes back to 0. A stored 2 is neither, so
    // the click leaves it at 2 and the button unlit.
    for (const Case c : {Case{0, 1, true}, Case{1, 0, false}, Case{2, 2, false}}) {
        SCOPED_TRACE(c.stored);
        saved().setOption(ImageOption::HqLights, c.stored);
        saved().setOption(ImageOption::LensFlare, c.stored);
        // 3 is neither the 8 set by switching on nor the 0 set by switching off, so a count that
        // was left alone can be recognised.
        engine::QualitySettings::setPixelLightCount(3);
        press("HQ LIGHTS Toggle");
        press("LENS FLARES Toggle");
        EXPECT_EQ(saved().option(ImageOption::HqLights), c.afterClick);
        EXPECT_EQ(tint("HQ LIGHTS Toggle") == menus::kSelectedOption, c.lit);
        // After a click, 1 means 8 pixel lights and 0 means none; for the ignored value 2 the
        // count set above must survive.
        EXPECT_EQ(engine::QualitySettings::pixelLightCount(),
                  c.afterClick == 2 ? 3 : (c.afterClick == 1 ? 8 : 0));
        // The scene may have no flare layer, and the ignored value says nothing about its state,
        // so both cases are skipped.
        if (flares && c.afterClick != 2) {
            EXPECT_EQ(flares->enabled(), c.afterClick == 1);
        }
    }
    engine::QualitySettings::setLevel(engine::QualitySettings::kDefaultLevel);
}

}  // namespace
}  // namespace menus_test
