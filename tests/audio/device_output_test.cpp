// Asking for the sound device: OpenAL Soft's device, its null driver where no
// sound card exists, or silence, each with at most one line saying why.

#include "audio_fixture.h"

namespace {

class DeviceOutput : public AudioFixture {
  protected:
    DeviceOutput() : AudioFixture(engine::AudioOutput::Device) {}
};

TEST_F(DeviceOutput, OpensSomethingThatPlaysAndSaysAtMostOneLine) {
    engine::AudioSystem& audio = engine::audio();
    EXPECT_LE(logs.count("Audio:"), 1u);
    if (audio.output() == engine::AudioOutput::Device) {
        EXPECT_EQ(audio.backendName().rfind("OpenAL Soft: ", 0), 0u) << audio.backendName();
    } else {
        EXPECT_TRUE(logs.contains("sound is silent"));
    }
    listener();
    auto& s = source(engine::synth::toClip("tone", engine::synth::sine(440, 2.0f)));
    s.play();
    step();
    EXPECT_TRUE(s.isPlaying());
    s.stop();
    EXPECT_FALSE(s.isPlaying());
}

}  // namespace
