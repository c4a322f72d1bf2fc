// The menu's music is made on a worker once a sound output plays it: the menu
// comes up at once, silent, and the music is heard when it has arrived.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "app_fixture.h"
#include "content/content.h"
#include "menus/showroom/vx_main_menu_handler.h"
#include "platform/engine/audio.h"

namespace app_test {
namespace {

TEST_F(GameFixture, MenuMusicIsHeardOnceItHasBeenMade) {
    engine::AudioSystem::setOutput(engine::AudioOutput::Loopback);
    engine.loadSceneNow(content::kMainMenuScene);
    ASSERT_EQ(engine::audio().output(), engine::AudioOutput::Loopback);
    engine::AudioSource* music = nullptr;
    for (engine::AudioSource* source : engine.findObjectsOfType<engine::AudioSource>()) {
        if (source->name() == menus::VX_MainMenuHandler::kSoundtrackName)
            music = source;
        else
            source->mute = true;  // only the music is listened to
    }
    ASSERT_NE(music, nullptr);
    ASSERT_TRUE(music->isPlaying());

    float loudest = 0.0f;
    for (int frame = 0; frame < 2000 && loudest < 0.01f; ++frame) {
        step();
        for (float sample : engine::audio().takeMixed())
            loudest = std::max(loudest, std::fabs(sample));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_GT(loudest, 0.01f) << "the music never arrived";
    EXPECT_TRUE(music->isPlaying());
}

}  // namespace
}  // namespace app_test
