/*
 * Plays voices through OpenAL Soft, on a device that mixes on its own clock or on a loopback
 * device rendered as frames advance. Opening makes a context current and hands it, with the
 * device, to the backend, which owns both from then on. Each voice has a source, and voices with
 * the same clip share one buffer holding its samples. While those samples are still being made,
 * the voice runs on a clock instead; the setParams call that comes every frame moves it onto the
 * buffer once they are there. The driver must be chosen before any of this touches OpenAL.
 */
#include "platform/engine/audio/detail/openal_backend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/audio/detail/clip_maker.h"
#include "platform/engine/audio/detail/openal_probe.h"
#include "platform/engine/audio/detail/voice_clock.h"
#include "platform/engine/log.h"

namespace engine {
namespace {

// Our world has z forward; OpenAL's has z towards the listener.
void setAlVector(ALuint source, ALenum param, const glm::vec3& v) {
    // So (1, 2, 3) in the game is sent as (1, 2, -3). setListener flips its vectors the same way;
    // if only one of them did, front and back would swap.
    alSource3f(source, param, v.x, v.y, -v.z);
}

class OpenAlBackend final : public AudioBackend {
  public:
    // The context must already be current, since the extension query and the distance model act on
    // it. A null `render` means that the device mixes by itself.
    OpenAlBackend(ALCdevice* device, ALCcontext* context, std::string name,
                  LPALCRENDERSAMPLESSOFT render, int sampleRate,
                  std::shared_ptr<MainThreadQueue> mainThread)
        : device_(device),
          context_(context),
          name_(std::move(name)),
          render_(render),
          sampleRate_(sampleRate),
          floatBuffers_(alIsExtensionPresent("AL_EXT_FLOAT32")),
          maker_(std::move(mainThread)) {
        // Gain falls as minDistance / distance and stays put past maxDistance.
        alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
        alDopplerFactor(0.0f);
    }

    ~OpenAlBackend() override {
        // The order matters: OpenAL refuses to delete a buffer that is attached to a source, so
        // sources go first. The context is then made no longer current before it is destroyed, and
        // the device closes last, once it has no context left.
        for (auto& [id, voice] : voices_) {
            if (voice.source)
                alDeleteSources(1, &voice.source);
        }
        for (auto& [clip, buffer] : buffers_)
            alDeleteBuffers(1, &buffer.id);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    std::string name() const override { return name_; }

    int createVoice() override {
        Voice voice;
        // Clears an error left by an earlier call, so that the check below sees only the result of
        // alGenSources.
        alGetError();
        alGenSources(1, &voice.source);
        if (alGetError() != AL_NO_ERROR) {
            // Source 0 marks a voice without sound. It still gets an id, but setParams leaves it
            // without a clip, play does nothing and isPlaying stays false, so callers need no
            // failure path.
            voice.source = 0;
            if (!warnedOutOfSources_)
                log("Audio: out of OpenAL sources; further sounds are dropped");
            warnedOutOfSources_ = true;
        }
        voices_[++lastVoice_] = std::move(voice);
        return lastVoice_;
    }

    void destroyVoice(int id) override {
        auto it = voices_.find(id);
        if (it == voices_.end())
            return;
        if (it->second.source)
            alDeleteSources(1, &it->second.source);
        voices_.erase(it);
    }

    void setParams(int id, const VoiceParams& p) override {
        Voice& v = voices_.at(id);
        if (!v.source)
            return;
        // This runs every frame, so only a changed clip may stop the source. The stop is needed
        // then, because OpenAL does not accept another buffer on a source that is playing or
        // paused.
        const bool newClip = v.clip != p.clip;
        if (newClip) {
            alSourceStop(v.source);
            v.clip = p.clip;
            v.waiting.reset();
        }
        v.pitch = p.pitch;
        v.loop = p.loop;
        alSourcef(v.source, AL_GAIN, p.gain);
        alSourcef(v.source, AL_PITCH, p.pitch);
        alSourcei(v.source, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
        alSourcei(v.source, AL_SOURCE_RELATIVE, p.spatial ? AL_FALSE : AL_TRUE);
        setAlVector(v.source, AL_POSITION, p.spatial ? p.position : glm::vec3(0.0f));
        // Rolloff 1 gives minDistance / distance: with distances 1 and 500, a source 4 m away
        // plays at 0.25 and one 1000 m away at 0.002. Rolloff 0 keeps the full gain.
        alSourcef(v.source, AL_ROLLOFF_FACTOR, p.spatial ? 1.0f : 0.0f);
        alSourcef(v.source, AL_REFERENCE_DISTANCE, std::max(p.minDistance, 0.0f));
        // Keeps the range from turning inside out: minDistance 10 with maxDistance 5 uses 10 for
        // both.
        alSourcef(v.source, AL_MAX_DISTANCE, std::max(p.maxDistance, p.minDistance));
        // A waiting voice tries again on each call, which is how it finds that its samples have
        // arrived.
        if (newClip || v.waiting)
            attachBuffer(v);
    }

    void play(int id) override {
        Voice& v = voices_.at(id);
        if (!v.source || !v.clip)
            return;
        // There is no buffer to play yet, so only the clock starts; attachBuffer later starts the
        // source at the time the clock has reached.
        if (v.waiting) {
            v.waiting->start();
            return;
        }
        // Rewind first: playing a paused source would resume it instead.
        alSourceRewind(v.source);
        alSourcePlay(v.source);
        // Started and then paused, the source is in AL_PAUSED, so isPlaying counts it and
        // setPaused(false) sets it going.
        if (paused_)
            alSourcePause(v.source);
    }

    void stop(int id) override {
        Voice& v = voices_.at(id);
        if (v.waiting)
            v.waiting->stop();
        else if (v.source)
            alSourceStop(v.source);
    }

    bool isPlaying(int id) const override {
        const Voice& v = voices_.at(id);
        if (v.waiting)
            return v.waiting->playing;
        const ALint state = stateOf(v.source);
        return state == AL_PLAYING || state == AL_PAUSED;
    }

    float time(int id) const override {
        const Voice& v = voices_.at(id);
        if (v.waiting)
            return static_cast<float>(v.waiting->time);
        // A stopped source reports 0, as a stopped VoiceClock does.
        if (!v.source || !isPlaying(id))
            return 0.0f;
        ALfloat seconds = 0.0f;
        alGetSourcef(v.source, AL_SEC_OFFSET, &seconds);
        return seconds;
    }

    void setTime(int id, float seconds) override {
        Voice& v = voices_.at(id);
        if (v.waiting) {
            v.waiting->seek(seconds, v.clip->length());
        } else if (v.source && v.clip) {
            alSourcef(v.source, AL_SEC_OFFSET, std::clamp(seconds, 0.0f, v.clip->length()));
        }
    }

    void setListener(const ListenerParams& l) override {
        alListenerf(AL_GAIN, l.gain);
        alListener3f(AL_POSITION, l.position.x, l.position.y, -l.position.z);
        // OpenAL takes forward and then up in one array; the default forward (0, 0, 1) becomes (0,
        // 0, -1).
        const ALfloat orientation[6] = {l.forward.x, l.forward.y, -l.forward.z,
                                        l.up.x,      l.up.y,      -l.up.z};
        alListenerfv(AL_ORIENTATION, orientation);
    }

    void setPaused(bool paused) override {
        if (paused == paused_)
            return;
        paused_ = paused;
        // Only playing sources are paused and only paused ones resumed, so a stopped voice does
        // not start when the pause ends. Waiting voices have no running source; advance holds
        // their clocks instead.
        for (const auto& [id, v] : voices_) {
            const ALint state = stateOf(v.source);
            if (paused && state == AL_PLAYING)
                alSourcePause(v.source);
            if (!paused && state == AL_PAUSED)
                alSourcePlay(v.source);
        }
    }

    void advance(float seconds) override {
        if (!paused_) {
            for (auto& [id, v] : voices_) {
                if (v.waiting)
                    v.waiting->advance(seconds, v.pitch, v.clip->length(), v.loop);
            }
        }
        if (!render_)
            return;  // a device mixes on its own clock
        // Whole frames are rendered and the fraction is carried over, so the capture does not
        // drift from game time. At 44100 Hz, 0.016 s is about 705.6 frames: 705 now with 0.6 left,
        // then 706 on the next such call. Rendering goes on while paused, when the sources add
        // nothing.
        pendingFrames_ += static_cast<double>(seconds) * sampleRate_;
        auto frames = static_cast<ALCsizei>(std::floor(pendingFrames_));
        pendingFrames_ -= frames;
        constexpr ALCsizei kChunk = 4096;
        std::vector<float> chunk(static_cast<std::size_t>(kChunk) * 2);
        while (frames > 0) {
            // Renders in pieces that fit the chunk: 10000 frames go as 4096, 4096 and 1808. Each
            // frame is two floats, hence n * 2 below.
            const ALCsizei n = std::min(frames, kChunk);
            render_(device_, chunk.data(), n);
            mixed_.insert(mixed_.end(), chunk.begin(), chunk.begin() + n * 2);
            frames -= n;
        }
        // Tests take the mix every few frames; bound what an unread capture keeps.
        const std::size_t keep = static_cast<std::size_t>(sampleRate_) * 2 * 10;
        // Drops the oldest samples first; at 44100 Hz the bound is 882000 floats, ten seconds of
        // stereo.
        if (mixed_.size() > keep)
            mixed_.erase(mixed_.begin(), mixed_.end() - keep);
    }

    std::vector<float> takeMixed() override { return std::exchange(mixed_, {}); }

    // Uploads a clip that is ready; for any other it only starts the making, and the upload
    // follows when a voice next asks for the buffer.
    void prepare(const std::shared_ptr<AudioClip>& clip) override { bufferFor(clip); }

  private:
    struct Buffer {
        // Weak, so that the cache does not keep a clip alive.
        std::weak_ptr<const AudioClip> clip;
        ALuint id = 0;
    };
    struct Voice {
        ALuint source = 0;
        std::shared_ptr<AudioClip> clip;
        // While the clip's samples are still being made: the source has no
        // buffer and this keeps the time it would be at.
        std::optional<VoiceClock> waiting;
        // Pitch and loop are kept for the waiting clock; the source has its own copies.
        float pitch = 1.0f;
        bool loop = false;
    };

    static ALint stateOf(ALuint source) {
        if (!source)
            return AL_STOPPED;
        ALint state = AL_STOPPED;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        return state;
    }

    // Puts the clip's buffer on the voice's source, or leaves the voice
    // waiting for the clip's samples, which are asked for. A voice that was
    // waiting goes on from where its clock is.
    void attachBuffer(Voice& v) {
        const std::optional<ALuint> buffer = bufferFor(v.clip);
        if (!buffer) {
            if (!v.waiting) {
                // Takes the previous clip's buffer off the source, so that it cannot be heard
                // while the new clip is being made.
                alSourcei(v.source, AL_BUFFER, 0);
                v.waiting = VoiceClock{};
            }
            return;
        }
        alSourcei(v.source, AL_BUFFER, static_cast<ALint>(*buffer));
        if (!v.waiting)
            return;
        const VoiceClock clock = *v.waiting;
        v.waiting.reset();
        if (!clock.playing)
            return;
        // The offset is set before playing, so the source starts there. After 0.3 s of waiting at
        // pitch 2 the clock is at 0.6 s, and both it and AL_SEC_OFFSET count seconds of the clip.
        alSourcef(v.source, AL_SEC_OFFSET, static_cast<ALfloat>(clock.time));
        alSourcePlay(v.source);
        if (paused_)
            alSourcePause(v.source);
    }

    // None while the clip's samples are not here yet.
    std::optional<ALuint> bufferFor(const std::shared_ptr<AudioClip>& clip) {
        // Buffer 0 is OpenAL's "no buffer". It is returned as a value, not as nullopt, so a voice
        // with no clip or an empty one does not wait for samples.
        if (!clip || clip->frames() == 0)
            return ALuint{0};
        auto it = buffers_.find(clip.get());
        // The key is an address, which a new clip may take over from one that is gone; an expired
        // entry therefore does not count as a match.
        if (it != buffers_.end() && !it->second.clip.expired())
            return it->second.id;
        if (!clip->ready()) {
            // A waiting voice gets here every frame; the maker ignores a clip that it has already
            // been asked for.
            maker_.request(clip);
            return std::nullopt;
        }
        dropUnusedBuffers();
        Buffer buffer{clip, 0};
        alGenBuffers(1, &buffer.id);
        upload(buffer.id, *clip);
        // OpenAL has its own copy now.
        clip->releaseSamples();
        buffers_[clip.get()] = buffer;
        return buffer.id;
    }

    // A clip nobody holds any more is attached to no source either.
    void dropUnusedBuffers() {
        for (auto it = buffers_.begin(); it != buffers_.end();) {
            if (it->second.clip.expired()) {
                alDeleteBuffers(1, &it->second.id);
                it = buffers_.erase(it);
            } else {
                ++it;
            }
        }
    }

    void upload(ALuint buffer, const AudioClip& clip) {
        const bool stereo = clip.channels() == 2;
        // Float samples go up unchanged where the extension exists; otherwise they are converted
        // to 16 bits below. Anything but two channels is uploaded as mono.
        if (clip.format() == AudioClip::Format::Float32 && floatBuffers_) {
            const auto& s = clip.floats();
            alBufferData(buffer, stereo ? AL_FORMAT_STEREO_FLOAT32 : AL_FORMAT_MONO_FLOAT32,
                         s.data(), static_cast<ALsizei>(s.size() * sizeof(float)),
                         clip.sampleRate());
            return;
        }
        // Declared outside the branch because `samples` may point to it until alBufferData has
        // copied the data.
        std::vector<std::int16_t> converted;
        const std::vector<std::int16_t>* samples = &clip.pcm16();
        if (clip.format() == AudioClip::Format::Float32) {
            converted.reserve(clip.floats().size());
            for (float v : clip.floats()) {
                converted.push_back(
                    static_cast<std::int16_t>(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
            }
            samples = &converted;
        }
        alBufferData(buffer, stereo ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples->data(),
                     static_cast<ALsizei>(samples->size() * sizeof(std::int16_t)),
                     clip.sampleRate());
    }

    ALCdevice* device_;
    ALCcontext* context_;
    std::string name_;
    // Null for a device; set for loopback, where advance calls it to mix.
    LPALCRENDERSAMPLESSOFT render_;
    int sampleRate_;
    bool floatBuffers_;
    ClipMaker maker_;
    bool paused_ = false;
    bool warnedOutOfSources_ = false;
    // The part of a frame left over from the last advance, below 1 between calls.
    double pendingFrames_ = 0.0;
    std::vector<float> mixed_;
    std::unordered_map<const AudioClip*, Buffer> buffers_;
    std::unordered_map<int, Voice> voices_;
    int lastVoice_ = 0;
};

// The game puts no effect (reverb, echo) on its sounds, so contexts ask for
// no auxiliary sends: each of the mixer's voices then keeps no send state.
OpenAlOpening contextOn(ALCdevice* device, const ALCint* attributes, std::string name,
                        LPALCRENDERSAMPLESSOFT render, int sampleRate,
                        std::shared_ptr<MainThreadQueue> mainThread) {
    ALCcontext* context = alcCreateContext(device, attributes);
    // The context becomes current for the whole process, not just this thread, so a device opened
    // on another thread still serves calls from the main one. It must happen before the backend is
    // constructed.
    if (!context || !alcMakeContextCurrent(context)) {
        if (context)
            alcDestroyContext(context);
        // This function takes over the device, so on failure it closes it and callers must not.
        alcCloseDevice(device);
        return {nullptr, false, "cannot create an OpenAL context"};
    }
    return {std::make_unique<OpenAlBackend>(device, context, std::move(name), render, sampleRate,
                                            std::move(mainThread)),
            false,
            {}};
}

}  // namespace

bool chooseOpenAlDriver() {
    // Decided on the first call and remembered, so later calls neither fork nor change the
    // environment again.
    static const bool useNullDriver = [] {
        // A driver list already set in the environment wins, and no child process is started.
        if (std::getenv("ALSOFT_DRIVERS"))
            return false;
        if (defaultDeviceOpensInChildProcess())
            return false;
        // Has an effect only because OpenAL has not been called in this process yet; the probe ran
        // in a child.
        setenv("ALSOFT_DRIVERS", "null", 1);
        return true;
    }();
    return useNullDriver;
}

OpenAlOpening openOpenAlDevice(std::shared_ptr<MainThreadQueue> mainThread) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device)
        return {nullptr, false, "no OpenAL device opens"};
    const char* deviceName = alcGetString(device, ALC_DEVICE_SPECIFIER);
    // The list is made of name and value pairs: the first 0 is the number of sends, the second
    // ends the list.
    const ALCint attributes[] = {ALC_MAX_AUXILIARY_SENDS, 0, 0};
    return contextOn(device, attributes,
                     std::string("OpenAL Soft: ") + (deviceName ? deviceName : "?"), nullptr, 0,
                     std::move(mainThread));
}

OpenAlOpening openOpenAlLoopback(int sampleRate, std::shared_ptr<MainThreadQueue> mainThread) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        return {nullptr, false, "OpenAL has no ALC_SOFT_loopback"};
    }
    // Extension functions are looked up by name at run time, and any of them may come back null;
    // all three are checked before use.
    auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto formatSupported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    ALCdevice* device = openLoopback ? openLoopback(nullptr) : nullptr;
    if (!device || !formatSupported || !render) {
        // The device may have opened although another function is absent, so it is closed here.
        if (device)
            alcCloseDevice(device);
        return {nullptr, false, "cannot open an OpenAL loopback device"};
    }
    if (!formatSupported(device, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
        alcCloseDevice(device);
        return {nullptr, false, "the loopback device cannot mix float stereo"};
    }
    // Plain stereo panning (no head-related filters), so left and right are
    // simply louder on their side.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 sampleRate,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 ALC_MAX_AUXILIARY_SENDS,
                                 0,
                                 0};
    // The rate passed on is the one requested in the attributes, as advance uses it to turn
    // seconds into frames.
    return contextOn(device, attributes, "OpenAL Soft: loopback", render, sampleRate,
                     std::move(mainThread));
}

}  // namespace engine
