// Templates and clips named in the records are found through the content
// registries when used.

#include "gameplay/settings/named_refs.h"

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/engine/asset_registry.h"
#include "platform/engine/audio/audio_clip.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"

namespace gameplay {
namespace {

// A failed lookup must not be remembered as the answer, or the template registered later would
// never be found. Only the fact that it was logged is kept: three lookups while it is missing
// leave one line, which names both the template and the field that asked for it.
TEST(TemplateRef, FindsTheTemplateOnceRegisteredAndLogsOnceWhileMissing) {
    engine::LogCapture log;
    engine::Engine engine;
    const TemplateRef ref("VX_Pipit", "VX_PlayerCars.cars[0].playerCar");
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.get(), nullptr);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("\"VX_Pipit\""));
    EXPECT_TRUE(log.contains("VX_PlayerCars.cars[0].playerCar"));

    // Content may register after the records were loaded.
    engine::SceneObject& pipit = engine.templates().createObject("VX_Pipit");
    EXPECT_EQ(ref.get(), &pipit);
    EXPECT_EQ(ref->name(), "VX_Pipit");
    EXPECT_EQ(log.lines().size(), 1u);
}

// The reference outlives both engines, so it must not keep a pointer from the first one.
TEST(TemplateRef, FollowsTheRunningEngine) {
    engine::LogCapture log;
    const TemplateRef ref("VX_AttachableSiren", "VX_CorvaneProperties.attachableSiren");
    {
        engine::Engine first;
        engine::SceneObject& siren = first.templates().createObject("VX_AttachableSiren");
        EXPECT_EQ(ref.get(), &siren);
    }
    // With no engine running the lookup gives null and logs nothing, as the empty log at the end
    // confirms.
    EXPECT_EQ(ref.get(), nullptr);
    engine::Engine second;
    engine::SceneObject& siren = second.templates().createObject("VX_AttachableSiren");
    EXPECT_EQ(ref.get(), &siren);
    EXPECT_TRUE(log.lines().empty());
}

TEST(ClipRef, FindsRegisteredClipsAndReadsEmptyWithOneLineOtherwise) {
    engine::Engine engine;  // the named clips are the engine's
    // The capture starts after the engine here, so lines from engine start-up are not counted.
    engine::LogCapture log;
    const ClipRef missing("VX_NotAClip", "VX_CorvaneProperties.sirenAudioClip");
    EXPECT_EQ(missing.get(), nullptr);
    EXPECT_EQ(missing.get(), nullptr);
    EXPECT_EQ(missing.name(), "VX_NotAClip");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("\"VX_NotAClip\""));
    EXPECT_TRUE(log.contains("sirenAudioClip"));

    auto clip = engine::AudioClip::fromFloat("VX_TestBeep", 1, 8000, std::vector<float>(80, 0.5f));
    engine::assets<engine::AudioClip>().add("VX_TestBeep", clip);
    const ClipRef beep("VX_TestBeep", "VX_CorvaneProperties.bombTimerAudioClip");
    // The same clip object that was added comes back, and finding it adds no line to the one for
    // the missing clip.
    EXPECT_EQ(beep.get(), clip);
    EXPECT_EQ(log.lines().size(), 1u);
}

}  // namespace
}  // namespace gameplay
