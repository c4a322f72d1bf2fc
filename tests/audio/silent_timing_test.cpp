// The silent backend keeps the playback state and timing a real output would
// have, so game code that waits for a clip to end behaves the same headless.

#include "audio_fixture.h"

using engine::AudioOutput;
using engine::AudioSource;
namespace synth = engine::synth;

namespace {

// Frames are 10 ms long, so the 20 to 50 ms margins around a clip's end are several frames wide
// and the tolerances on time() are about one frame.
class SilentTiming : public AudioFixture {
  protected:
    SilentTiming() : AudioFixture(AudioOutput::Silent) { runner.setFrameSeconds(0.01f); }
    std::shared_ptr<engine::AudioClip> halfSecond = synth::toClip("beep", synth::sine(440, 0.5f));
};

// expectedSeconds is the clip's 0.5 s divided by pitch: pitch 2 gives 0.25 and pitch 0.5 gives
// 1.0. timeScale takes no part in it, which the case with scale 0 checks.
struct PitchCase {
    float pitch;
    float timeScale;
    float expectedSeconds;  // real time until the clip has played
};
// GoogleTest prints the parameter of a failed case through this operator; without it the struct
// would show as raw bytes.
std::ostream& operator<<(std::ostream& out, const PitchCase& c) {
    return out << "pitch " << c.pitch << ", time scale " << c.timeScale;
}

class FireAndForget : public SilentTiming, public testing::WithParamInterface<PitchCase> {};

TEST_P(FireAndForget, StopsPlayingWhenTheClipHasPlayed) {
    const PitchCase c = GetParam();
    engine.clock().setTimeScale(c.timeScale);
    AudioSource& s = source(halfSecond);
    s.pitch = c.pitch;
    s.play();
    EXPECT_TRUE(s.isPlaying());
    // Stops 30 ms short of the end. time() counts seconds of the clip, not real ones, so the
    // expected value and its tolerance scale with pitch: at pitch 2, 0.22 s of running gives 0.44.
    runFor(c.expectedSeconds - 0.03f);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), (c.expectedSeconds - 0.03f) * c.pitch, 0.011f * c.pitch);
    // Ends 20 ms past the expected end. A finished source reports time 0, not the clip's length.
    runFor(0.05f);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.time(), 0.0f);
}

// Game time does not matter: sound plays on while the game is frozen.
INSTANTIATE_TEST_SUITE_P(PitchAndTimeScale, FireAndForget,
                         testing::Values(PitchCase{1.0f, 1.0f, 0.5f}, PitchCase{2.0f, 1.0f, 0.25f},
                                         PitchCase{0.5f, 1.0f, 1.0f}, PitchCase{1.0f, 0.0f, 0.5f}));

TEST_F(SilentTiming, LoopingSourceWrapsAndPlaysOn) {
    AudioSource& s = source(halfSecond);
    s.loop = true;
    s.play();
    // 1.2 s is two whole rounds of 0.5 s and 0.2 s of the third.
    runFor(1.2f);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.2f, 0.015f);
}

TEST_F(SilentTiming, PausedListenerHoldsSourcesIncludingNewOnes) {
    AudioSource& early = source(halfSecond);
    early.play();
    runFor(0.2f);
    engine::AudioListener::pause = true;
    step();  // the pause reaches the output at the end of the frame
    // Read after the step, because the source may still advance during the frame in which the
    // pause is set.
    const float heldAt = early.time();
    AudioSource& late = source(halfSecond);
    late.play();
    // Four times the clip's length. A held source still counts as playing, so code that waits for
    // the end does not take a pause for it.
    runFor(2.0f);
    EXPECT_TRUE(early.isPlaying());
    EXPECT_TRUE(late.isPlaying());
    EXPECT_FLOAT_EQ(early.time(), heldAt);
    EXPECT_EQ(late.time(), 0.0f);

    engine::AudioListener::pause = false;
    // About 0.3 s of the early source is left and all 0.5 s of the late one, so 0.4 s ends only
    // the first and 0.2 s more ends the second.
    runFor(0.4f);
    EXPECT_FALSE(early.isPlaying());
    EXPECT_TRUE(late.isPlaying());
    runFor(0.2f);
    EXPECT_FALSE(late.isPlaying());
}

TEST_F(SilentTiming, ClipMadeOnDemandPlaysForItsLengthAndIsNeverMade) {
    int made = 0;
    // 22050 samples at 44100 a second make 0.5 s, a length known without calling the function that
    // makes them.
    auto later = engine::AudioClip::madeOnDemand("later", 1, 44100, 22050, [&made] {
        ++made;
        return std::vector<std::int16_t>(22050);
    });
    engine::assets<engine::AudioClip>().add("later", later);  // nor made ahead
    AudioSource& s = source(later);
    s.play();
    runFor(0.47f);
    EXPECT_TRUE(s.isPlaying());
    runFor(0.05f);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(made, 0);
    EXPECT_FALSE(later->ready());
}

TEST_F(SilentTiming, PlayRestartsAndStopEnds) {
    AudioSource& s = source(halfSecond);
    s.play();
    runFor(0.3f);
    // Without a restart the clip would end 0.2 s from here, so still playing after another 0.3 s
    // shows that it began again from zero.
    s.play();
    EXPECT_EQ(s.time(), 0.0f);
    runFor(0.3f);
    EXPECT_TRUE(s.isPlaying());
    s.stop();
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(SilentTiming, ChangingTheClipStopsTheSource) {
    AudioSource& s = source(halfSecond);
    s.play();
    s.clip = synth::toClip("other", synth::sine(220, 0.5f));
    step();
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(SilentTiming, PlayOnAwakePlaysEachTimeTheSourceIsEnabled) {
    auto& object = make("Horn");
    // Kept inactive until the clip is set, so that the source has something to play when it is
    // first enabled. No flag is set here: playing on awake is the default.
    object.setActive(false);
    auto& s = object.addComponent<AudioSource>();
    s.clip = halfSecond;
    EXPECT_FALSE(s.isPlaying());
    object.setActive(true);
    EXPECT_TRUE(s.isPlaying());
    runFor(0.3f);
    s.setEnabled(false);
    EXPECT_FALSE(s.isPlaying());
    s.setEnabled(true);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(s.time(), 0.0f);
}

TEST_F(SilentTiming, CopiesPlayOnTheirOwnVoice) {
    AudioSource& original = source(halfSecond);
    original.loop = true;
    original.play();
    auto& copy = engine.instantiate(original.sceneObject());
    AudioSource& copied = *copy.getComponent<AudioSource>();
    copied.play();
    // Shorter than the clip, so the copy falls silent because of stop() and not because it ran
    // out.
    runFor(0.2f);
    copied.stop();
    EXPECT_TRUE(original.isPlaying());
    EXPECT_FALSE(copied.isPlaying());
}

TEST_F(SilentTiming, FireAndForgetObjectRemovesItselfWhenDone) {
    // The pattern the game's one-shot sounds use.
    class RemoveWhenSilent : public engine::Behaviour<RemoveWhenSilent> {
      public:
        void update() override {
            if (!getComponent<AudioSource>()->isPlaying())
                engine::runtime().destroy(sceneObject());
        }
    };
    auto& object = make("OneShot");
    // Both components and the clip must be in place before the first update, which would otherwise
    // find a silent source and remove the object at once.
    object.setActive(false);
    object.addComponent<AudioSource>().clip = halfSecond;
    object.addComponent<RemoveWhenSilent>();
    object.setActive(true);
    runFor(0.45f);
    EXPECT_NE(engine.findObject("OneShot"), nullptr);
    runFor(0.1f);
    EXPECT_EQ(engine.findObject("OneShot"), nullptr);
}

TEST_F(SilentTiming, PlayWithoutClipOrWhileDisabledSaysSoAndDoesNothing) {
    AudioSource& noClip = source(nullptr);
    noClip.play();
    EXPECT_FALSE(noClip.isPlaying());
    EXPECT_TRUE(logs.contains("'Source': play() without a clip"));

    AudioSource& disabled = source(halfSecond);
    disabled.setEnabled(false);
    disabled.play();
    EXPECT_FALSE(disabled.isPlaying());
    EXPECT_TRUE(logs.contains("'Source': cannot play while disabled or inactive"));
}

}  // namespace
