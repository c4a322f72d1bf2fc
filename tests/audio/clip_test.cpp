/*
 * Builds clips from raw samples and from synthesised signals and reads them back as numbers,
 * without playing anything. The clip tests check how length and sample values follow from the data
 * and how malformed data is refused. The synth tests use low rates such as 1000 Hz, where the
 * expected samples can be worked out by hand, and then turn signals into clips.
 */
#include <gtest/gtest.h>

#include "platform/engine/audio.h"

using engine::AudioClip;
namespace synth = engine::synth;

namespace {

TEST(AudioClip, LengthFollowsFramesAndRate) {
    // The samples are interleaved: 132300 of them make 66150 stereo frames, or 3 seconds. Taking
    // samples for frames would give 6.
    auto stereo = AudioClip::fromPcm16("s", 2, 22050, std::vector<std::int16_t>(22050 * 2 * 3));
    EXPECT_EQ(stereo->frames(), 22050u * 3);
    EXPECT_FLOAT_EQ(stereo->length(), 3.0f);
    // 16-bit values are divided by 32768, so the lowest one lands exactly on -1.
    auto pcm = AudioClip::fromPcm16("p", 1, 8000, {-32768, 16384});
    EXPECT_FLOAT_EQ(pcm->sample(0, 0), -1.0f);
    EXPECT_FLOAT_EQ(pcm->sample(1, 0), 0.5f);
}

TEST(AudioClip, RejectsMalformedDataNamingTheClip) {
    struct Case {
        int channels;
        int rate;
        std::size_t samples;
        const char* message;
    };
    for (const Case& c : {Case{3, 44100, 6, "channels must be 1 or 2, got 3"},
                          Case{1, 0, 6, "sample rate must be positive, got 0"},
                          Case{2, 44100, 5, "5 samples are not a whole number"}}) {
        try {
            AudioClip::fromFloat("horn", c.channels, c.rate, std::vector<float>(c.samples));
            ADD_FAILURE() << "accepted " << c.message;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(std::string("'horn': ") + c.message),
                      std::string::npos)
                << e.what();
        }
    }
}

TEST(Synth, BuildsSignalsOfTheRequestedShape) {
    const synth::Signal a = synth::sine(250, 0.5f, 0.5f, 1000);
    EXPECT_EQ(a.samples.size(), 500u);
    // Four samples per period: zero, peak, zero, trough.
    EXPECT_NEAR(a.samples[4], 0.0f, 1e-5f);
    EXPECT_NEAR(a.samples[5], 0.5f, 1e-5f);
    EXPECT_NEAR(a.samples[7], -0.5f, 1e-5f);

    const synth::Signal both = synth::concat(a, synth::silence(0.25f, 1000));
    EXPECT_FLOAT_EQ(both.seconds(), 0.75f);
    // A mix lasts as long as its longer part: 500 and 1000 samples give 1000.
    EXPECT_EQ(synth::mix(a, synth::silence(1.0f, 1000)).samples.size(), 1000u);

    // A square wave's magnitude is constant, so each sample's absolute value shows the envelope
    // directly. The release runs from sample 800 to 1000, so at 900 the sustain level of 0.5 has
    // halved to 0.25.
    const synth::Signal faded =
        synth::shaped(synth::square(50, 1.0f, 1.0f, 1000),
                      {.attack = 0.1f, .decay = 0.1f, .sustain = 0.5f, .release = 0.2f});
    EXPECT_NEAR(std::abs(faded.samples[50]), 0.5f, 1e-3f);    // half way up the attack
    EXPECT_NEAR(std::abs(faded.samples[500]), 0.5f, 1e-3f);   // sustained
    EXPECT_NEAR(std::abs(faded.samples[900]), 0.25f, 1e-2f);  // half way down the release

    EXPECT_NE(synth::noise(0.1f, 1.0f, 1).samples, synth::noise(0.1f, 1.0f, 2).samples);
    EXPECT_EQ(synth::noise(0.1f, 1.0f, 7).samples, synth::noise(0.1f, 1.0f, 7).samples);
}

TEST(Synth, ClipsClampAndStereoNeedsMatchingChannels) {
    auto loud = synth::toClip("loud", synth::scaled(synth::square(10, 0.1f, 1.0f, 1000), 3.0f));
    EXPECT_FLOAT_EQ(loud->sample(0, 0), 1.0f);
    auto stereo = synth::toStereoClip("pan", synth::silence(0.1f), synth::sine(440, 0.1f));
    EXPECT_EQ(stereo->channels(), 2);
    EXPECT_THROW(synth::toStereoClip("pan", synth::silence(0.1f), synth::silence(0.2f)),
                 std::invalid_argument);
    EXPECT_THROW(synth::mix(synth::silence(0.1f, 1000), synth::silence(0.1f, 2000)),
                 std::invalid_argument);
}

}  // namespace
