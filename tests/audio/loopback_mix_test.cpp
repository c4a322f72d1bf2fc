// Real mixing through OpenAL Soft's loopback device: what the listener hears.

#include <atomic>
#include <chrono>
#include <cmath>
#include <future>
#include <thread>
#include <vector>

#include "audio_fixture.h"

using engine::AudioOutput;
using engine::AudioSource;
using engine::Vec3;
namespace synth = engine::synth;

namespace {

struct Loudness {
    float left = 0.0f;
    float right = 0.0f;
    // The louder channel, so finding this below a limit means that both channels are.
    float both() const { return std::max(left, right); }
};

class LoopbackMix : public AudioFixture {
  protected:
    LoopbackMix() : AudioFixture(AudioOutput::Loopback) {
        // Any other output would leave nothing to measure. ASSERT macros cannot be used in a
        // constructor, hence the plain failure.
        if (engine::audio().output() != AudioOutput::Loopback) {
            ADD_FAILURE() << "no loopback mixing: " << logs.lines().size() << " log lines";
        }
        listener();
    }

    // A looping tone that carries on as long as the test listens.
    AudioSource& tone(Vec3 position, bool spatial) {
        // One second at 440 Hz holds a whole number of periods, so the loop joins up without a
        // click.
        AudioSource& s = source(synth::toClip("tone", synth::sine(440, 1.0f, 0.5f)), position);
        s.loop = true;
        s.spatial = spatial;
        return s;
    }

    // Root mean square of each channel over the next `seconds`.
    Loudness listen(float seconds = 0.2f) {
        // Throws away what was mixed earlier, so that only sound from the coming `seconds` is
        // measured.
        engine::audio().takeMixed();
        runFor(seconds);
        const std::vector<float> mixed = engine::audio().takeMixed();
        EXPECT_FALSE(mixed.empty());
        double left = 0.0, right = 0.0;
        // Samples alternate left and right; the bound on i + 1 keeps the pair inside the buffer.
        for (std::size_t i = 0; i + 1 < mixed.size(); i += 2) {
            left += mixed[i] * mixed[i];
            right += mixed[i + 1] * mixed[i + 1];
        }
        // At least 1, so an empty mix gives zero loudness after the failure above instead of
        // dividing by zero.
        const double frames = std::max<std::size_t>(mixed.size() / 2, 1);
        return {static_cast<float>(std::sqrt(left / frames)),
                static_cast<float>(std::sqrt(right / frames))};
    }
};

// About 80 dB below full scale: a limit for the mixer's output that does not ask for exact zeros.
constexpr float kSilent = 1e-4f;

TEST_F(LoopbackMix, MixesAsManySamplesAsFramesTook) {
    engine::audio().takeMixed();
    runFor(0.5f);
    const auto frames = engine::audio().takeMixed().size() / 2;
    EXPECT_NEAR(static_cast<double>(frames), 0.5 * engine::AudioSystem::kLoopbackRate, 2.0);
}

TEST_F(LoopbackMix, PlayingSourceIsHeardAndStoppedOneIsNot) {
    AudioSource& s = tone(Vec3(0.0f), false);
    EXPECT_LT(listen().both(), kSilent);
    s.play();
    const Loudness playing = listen();
    EXPECT_GT(playing.both(), 0.1f);
    // Non-spatial: centred.
    EXPECT_NEAR(playing.left, playing.right, 0.01f);
    s.stop();
    listen(0.05f);  // the mixer's short fade-out
    EXPECT_LT(listen().both(), kSilent);
}

TEST_F(LoopbackMix, SpatialSourceIsPannedToItsSide) {
    // The listener faces +z, so +x is on its right.
    AudioSource& s = tone(Vec3(3.0f, 0.0f, 0.0f), true);
    s.play();
    const Loudness right = listen();
    EXPECT_GT(right.right, 2.0f * right.left);

    s.transform().setPosition(Vec3(-3.0f, 0.0f, 0.0f));
    // The result is dropped on purpose: this stretch lets the mixer move over to the new position
    // before the real measurement.
    listen(0.05f);
    const Loudness left = listen();
    EXPECT_GT(left.left, 2.0f * left.right);
}

TEST_F(LoopbackMix, ListenerTurningAroundSwapsTheSides) {
    AudioSource& s = tone(Vec3(3.0f, 0.0f, 0.0f), true);
    s.play();
    // The source stays at +x; half a turn about the vertical axis puts it on the listener's left.
    engine::audio().activeListener()->transform().setEulerAngles(Vec3(0.0f, 180.0f, 0.0f));
    listen(0.05f);
    const Loudness heard = listen();
    EXPECT_GT(heard.left, 2.0f * heard.right);
}

TEST_F(LoopbackMix, SpatialSourceFadesWithDistanceUpToMaxDistance) {
    AudioSource& s = tone(Vec3(0.0f, 0.0f, 2.0f), true);
    // The three distances test three parts of the curve: at 2 the gain is full, at 8 it is 2 / 8,
    // and at 40 it stays at the value for 8. Without that limit it would be 2 / 40, a fifth of
    // `far`, well outside the 10% allowed.
    s.minDistance = 2.0f;
    s.maxDistance = 8.0f;
    s.play();
    const float near = listen().both();
    s.transform().setPosition(Vec3(0.0f, 0.0f, 8.0f));
    listen(0.05f);
    const float far = listen().both();
    s.transform().setPosition(Vec3(0.0f, 0.0f, 40.0f));
    listen(0.05f);
    const float beyond = listen().both();
    // Gain is minDistance / distance: a quarter at four times the distance.
    EXPECT_NEAR(far / near, 0.25f, 0.03f);
    EXPECT_NEAR(beyond, far, 0.1f * far);
}

TEST_F(LoopbackMix, MuteVolumeAndMasterVolumeSilence) {
    AudioSource& s = tone(Vec3(0.0f), false);
    s.play();
    const float full = listen().both();

    s.volume = 0.5f;
    listen(0.05f);
    EXPECT_NEAR(listen().both(), 0.5f * full, 0.05f * full);

    s.mute = true;
    listen(0.05f);
    EXPECT_LT(listen().both(), kSilent);
    // Unmuted again, so that the silence below can only come from the master volume.
    s.mute = false;

    engine::AudioListener::volume = 0.0f;
    listen(0.05f);
    EXPECT_LT(listen().both(), kSilent);
    // Silence from volume is not a stop: the source goes on playing unheard.
    EXPECT_TRUE(s.isPlaying());
}

TEST_F(LoopbackMix, PausedListenerHoldsTheMixAndResumes) {
    AudioSource& s = source(synth::toClip("tone", synth::sine(440, 0.5f, 0.5f)));
    s.play();
    listen(0.1f);
    engine::AudioListener::pause = true;
    listen(0.05f);
    // The pause outlasts the half-second clip, so a clip that ran on through it would have ended
    // and failed the next check.
    EXPECT_LT(listen(1.0f).both(), kSilent);
    EXPECT_TRUE(s.isPlaying());
    engine::AudioListener::pause = false;
    EXPECT_GT(listen(0.1f).both(), 0.1f);
    // About 0.3 s of the clip are left; then it ends on its own.
    listen(0.4f);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_LT(listen().both(), kSilent);
}

TEST_F(LoopbackMix, NoListenerMeansSilence) {
    engine::AudioListener& listener = *engine::audio().activeListener();
    listener.setEnabled(false);
    AudioSource& s = tone(Vec3(0.0f), false);
    s.play();
    // The source started while no listener was enabled, so the warning has to depend on the state
    // when the frame is mixed, not on the state at play().
    listener.setEnabled(true);  // later in the same frame, as a scene starts
    EXPECT_GT(listen().both(), 0.1f);
    EXPECT_FALSE(logs.contains("no AudioListener is enabled"))
        << "no warning for a listener that arrives before the frame is heard";

    listener.setEnabled(false);
    listen(0.05f);  // the mixer's short fade-out
    EXPECT_LT(listen().both(), kSilent);
    EXPECT_TRUE(logs.contains("no AudioListener is enabled"));
}

// A maker that waits until the test lets it make its samples.
class HeldMaker {
  public:
    // Frees a maker still waiting when a test leaves early, which would otherwise block its thread
    // for good.
    ~HeldMaker() { release(); }
    engine::AudioClip::Pcm16Maker of(const synth::Signal& signal) {
        // A promise hands out its future once, so one HeldMaker serves one maker. The shared
        // future can be copied with the lambda, and once released it no longer waits, so the same
        // maker can run again later. The samples are computed here, up front.
        return [held = released_.get_future().share(), samples = synth::toPcm16(signal)] {
            held.wait();
            return samples;
        };
    }
    void release() {
        // Setting a promise twice throws, and release() is called both by makeAndDeliver() and by
        // the destructor; the flag makes the second call harmless.
        if (!released)
            released_.set_value();
        released = true;
    }

  private:
    std::promise<void> released_;
    bool released = false;
};

class MadeOnDemand : public LoopbackMix {
  protected:
    // Lets the maker go and steps the frame in which its samples arrive.
    void makeAndDeliver() {
        // The order matters: release the maker, wait for its result to reach the main thread's
        // queue, then step so that the queue is run. The wait is limited to 10000 sleeps of a
        // millisecond, so a maker that never delivers fails the test instead of hanging it.
        maker.release();
        for (int i = 0; i < 10000 && engine.mainThreadQueue()->empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_FALSE(engine.mainThreadQueue()->empty()) << "the samples were never made";
        step();
    }
    // As a member of the derived fixture it is destroyed, and so released, before the base fixture
    // is.
    HeldMaker maker;
};

TEST_F(MadeOnDemand, SilentUntilTheSamplesArriveThenPlaysOnFromItsTime) {
    const synth::Signal tone = synth::sine(440, 1.0f, 0.5f);
    // Rate and frame count are given up front, so the source can keep time before a single sample
    // exists.
    auto clip = engine::AudioClip::madeOnDemand("later", 1, 44100, 44100, maker.of(tone));
    AudioSource& s = source(clip);
    s.loop = true;
    s.play();
    EXPECT_LT(listen(0.3f).both(), kSilent);
    EXPECT_TRUE(s.isPlaying());
    const float waited = s.time();
    EXPECT_NEAR(waited, 0.3f, 0.05f);

    makeAndDeliver();
    const float arrived = s.time();
    // The source joins in at the time it has reached, about 0.3 s, and does not start over from 0.
    EXPECT_GE(arrived, waited);
    EXPECT_GT(listen().both(), 0.1f);
    EXPECT_NEAR(s.time(), arrived + 0.2f, 0.05f);

    // The output holds the samples; the clip makes them again when read.
    EXPECT_TRUE(clip->pcm16().empty());
    // Reading makes the samples again through the released maker. The tolerance leaves room for
    // rounding to 16 bits, a step of about 3e-5.
    EXPECT_NEAR(clip->sample(11, 0), tone.samples[11], 1e-4f);
}

TEST_F(MadeOnDemand, SoundEffectsAreMadeBeforeTheirFirstPlayMusicWhenPlayed) {
    // Atomic because the makers may run on another thread while the test reads the counts.
    std::atomic<int> effects = 0, music = 0;
    const auto counted = [](std::atomic<int>& count, std::size_t samples) {
        return [&count, samples] {
            ++count;
            return std::vector<std::int16_t>(samples);
        };
    };
    auto& clips = engine::assets<engine::AudioClip>();
    // 2205 frames are 0.05 s, against 20 s for the theme. Neither clip is played here, so only the
    // short one may have been made.
    clips.add("click",
              engine::AudioClip::madeOnDemand("click", 1, 44100, 2205, counted(effects, 2205)));
    clips.add("theme", engine::AudioClip::madeOnDemand("theme", 1, 44100, 44100 * 20,
                                                       counted(music, 44100 * 20)));
    step();
    for (int i = 0; i < 10000 && engine.mainThreadQueue()->empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    step();
    EXPECT_EQ(effects, 1);
    EXPECT_EQ(music, 0);
    EXPECT_TRUE(clips.find("click")->ready());
}

TEST_F(MadeOnDemand, ClipThatEndsBeforeItArrivesIsNotHeardUntilPlayedAgain) {
    // 8820 frames are 0.2 s, so listening for 0.3 s runs past the end while the maker is still
    // held. The samples then arrive for a source that has stopped, and must not start it.
    auto clip = engine::AudioClip::madeOnDemand("blip", 1, 44100, 8820,
                                                maker.of(synth::sine(440, 0.2f, 0.5f)));
    AudioSource& s = source(clip);
    s.play();
    listen(0.3f);
    EXPECT_FALSE(s.isPlaying());
    makeAndDeliver();
    EXPECT_LT(listen(0.1f).both(), kSilent);
    s.play();
    EXPECT_GT(listen(0.1f).both(), 0.1f);
}

}  // namespace

TEST_F(LoopbackMix, MusicFadesToSilenceBeforeTheSceneSwitches) {
    const auto scene = [](engine::Scene& s) {
        s.createObject("Ears").addComponent<engine::AudioListener>();
        auto& music = s.createObject("Music").addComponent<AudioSource>();
        music.clip = synth::toClip("tone", synth::sine(440, 1.0f, 0.5f));
        music.loop = true;
    };
    // At 0.02 s a frame, the 0.3 s fade set below takes 15 frames.
    runner.setFrameSeconds(0.02f);
    engine.addScene("first", scene);
    engine.addScene("second", scene);
    engine.loadSceneNow(0);
    engine.setSceneSwitchFadeSeconds(0.3f);
    // The louder channel divided by the square root of 2 is the least that the loudness over both
    // channels together can be, reached when the other channel is silent.
    const float full = listen().both() * std::sqrt(2.0f) / 2.0f;  // both channels as one
    ASSERT_GT(full, 0.1f);

    engine.loadScene(1);
    // Each frame's sound is mixed at the start of the next one.
    const auto rms = [](const std::vector<float>& mix) {
        double sum = 0.0;
        for (float sample : mix)
            sum += sample * sample;
        return static_cast<float>(std::sqrt(sum / std::max<std::size_t>(mix.size(), 1)));
    };
    std::vector<float> frames;  // loudness of each frame while the first scene stays
    std::vector<float> lastMix;
    engine::audio().takeMixed();
    step();  // the frame that asked for the load
    // The step that switches scenes is still recorded, and its mix holds the last sound of the
    // first scene. The limit of 40 frames, 0.8 s, ends the loop if the switch never comes.
    while (engine.activeScene().name() == "first" && frames.size() < 40) {
        step();
        lastMix = engine::audio().takeMixed();
        frames.push_back(rms(lastMix));
    }
    ASSERT_EQ(engine.activeScene().name(), "second");
    EXPECT_GE(frames.size() * 0.02f, 0.3f - 1e-3f) << "a fade of about 0.3 s";
    EXPECT_LE(frames.size() * 0.02f, 0.3f + 0.05f);
    for (std::size_t i = 1; i < frames.size(); ++i)
        EXPECT_LE(frames[i], frames[i - 1] + 0.01f) << "frame " << i;
    EXPECT_GT(frames[frames.size() / 3], full * 0.3f) << "fading, not cut";
    // The mixer glides to the last gain within the frame: its second half is silent.
    ASSERT_GT(lastMix.size(), 100u);
    // The peak rather than the mean, so that a single stray sample is enough to fail.
    float tail = 0.0f;
    for (std::size_t i = lastMix.size() / 2; i < lastMix.size(); ++i)
        tail = std::max(tail, std::fabs(lastMix[i]));
    EXPECT_LT(tail, kSilent) << "silent before the switch";
    EXPECT_FLOAT_EQ(engine.sceneSwitchFade(), 1.0f);
}
