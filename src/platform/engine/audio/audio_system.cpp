#include "platform/engine/audio/audio_system.h"

#include <algorithm>
#include <future>

#include "platform/engine/asset_registry.h"
#include "platform/engine/audio/audio_listener.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/audio/detail/audio_backend.h"
#include "platform/engine/audio/detail/openal_backend.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"

namespace engine {
namespace {

struct RequestedOutput {
    AudioOutput output = AudioOutput::Silent;
    // The device, being opened on a thread of its own since it was asked for.
    std::future<OpenAlOpening> device;
};

RequestedOutput& requested() {
    return service<RequestedOutput>();
}

// Pitch 0 would freeze a voice forever and OpenAL rejects negative pitch.
constexpr float kMinPitch = 0.01f;
constexpr float kMaxPitch = 8.0f;

// Clips up to this long are sound effects, made before they are first played.
constexpr float kEffectSeconds = 5.0f;

}  // namespace

void AudioSystem::setOutput(AudioOutput output) {
    RequestedOutput& request = requested();
    request.output = output;
    request.device = {};
    if (output != AudioOutput::Device)
        return;
    // Opening the device and its context takes milliseconds: it goes on while
    // the game starts. The driver is chosen here, on the main thread, first.
    const bool nullDriver = chooseOpenAlDriver();
    request.device =
        std::async(std::launch::async, [queue = Engine::current().mainThreadQueue(), nullDriver] {
            OpenAlOpening opening = openOpenAlDevice(queue);
            opening.nullDriver = nullDriver;
            return opening;
        });
}

AudioSystem::AudioSystem() {
    RequestedOutput& request = requested();
    const AudioOutput wanted = request.output;
    const std::shared_ptr<MainThreadQueue>& queue = Engine::current().mainThreadQueue();
    if (wanted == AudioOutput::Device) {
        if (!request.device.valid())
            setOutput(AudioOutput::Device);
        OpenAlOpening opening = request.device.get();
        if (opening.backend) {
            if (opening.nullDriver)
                log("Audio: no sound device; OpenAL Soft plays to its null driver");
            backend_ = std::move(opening.backend);
            output_ = AudioOutput::Device;
        } else {
            log("Audio: no sound output (" + opening.error + "); sound is silent");
        }
    } else if (wanted == AudioOutput::Loopback) {
        OpenAlOpening opening = openOpenAlLoopback(kLoopbackRate, queue);
        if (opening.backend) {
            backend_ = std::move(opening.backend);
            output_ = AudioOutput::Loopback;
        } else {
            log("Audio: no loopback mixing (" + opening.error + "); sound is silent");
        }
    }
    if (!backend_)
        backend_ = makeSilentBackend();
    backendName_ = backend_->name();
}

AudioSystem::~AudioSystem() = default;

std::vector<float> AudioSystem::takeMixed() {
    return backend_->takeMixed();
}

AudioListener* AudioSystem::activeListener() const {
    return listeners_.empty() ? nullptr : listeners_.back();
}

void AudioSystem::frameBegin() {
    // The time since the last frame belongs to what was playing during it.
    backend_->advance(Engine::current().clock().unscaledDeltaTime());
}

void AudioSystem::frameRender() {
    pushListener();
    for (const auto& [voice, source] : sources_)
        pushSource(*source, voice);
    if (!preparedEffects_)
        prepareEffects();
    warnIfUnheard();
}

// Sound effects made on demand are made once the first frame is out, so that
// the first click or horn is heard in full. Long clips (music, which fades in)
// are made when first played; a silent output needs no samples at all.
void AudioSystem::prepareEffects() {
    preparedEffects_ = true;
    if (output_ == AudioOutput::Silent)
        return;
    const AssetRegistry<AudioClip>& clips = assets<AudioClip>();
    for (const std::string& name : clips.names()) {
        const std::shared_ptr<AudioClip> clip = clips.find(name);
        if (clip->madeOnDemand() && clip->length() <= kEffectSeconds)
            backend_->prepare(clip);
    }
}

void AudioSystem::warnIfUnheard() {
    // Checked as the frame's sound goes out, not as a source starts: a scene
    // may start its music before the camera that carries its listener.
    if (warnedNoListener_ || activeListener() || output_ == AudioOutput::Silent)
        return;
    const bool playing = std::any_of(sources_.begin(), sources_.end(), [this](const auto& entry) {
        return backend_->isPlaying(entry.first);
    });
    if (playing) {
        log("Audio: no AudioListener is enabled; sound is muted");
        warnedNoListener_ = true;
    }
}

int AudioSystem::addSource(AudioSource& source) {
    const int voice = backend_->createVoice();
    sources_[voice] = &source;
    pushSource(source, voice);
    return voice;
}

void AudioSystem::removeSource(int voice) {
    sources_.erase(voice);
    backend_->destroyVoice(voice);
}

void AudioSystem::play(const AudioSource& source, int voice) {
    pushListener();
    pushSource(source, voice);
    backend_->play(voice);
}

void AudioSystem::stop(int voice) {
    backend_->stop(voice);
}
bool AudioSystem::isPlaying(int voice) const {
    return backend_->isPlaying(voice);
}
float AudioSystem::time(int voice) const {
    return backend_->time(voice);
}
void AudioSystem::setTime(int voice, float seconds) {
    backend_->setTime(voice, seconds);
}

void AudioSystem::listenerEnabled(AudioListener& listener) {
    listeners_.push_back(&listener);
    pushListener();
}

void AudioSystem::listenerDisabled(AudioListener& listener) {
    std::erase(listeners_, &listener);
    pushListener();
}

void AudioSystem::pushSource(const AudioSource& source, int voice) {
    VoiceParams p;
    p.clip = source.clip;
    p.gain = source.mute ? 0.0f : std::clamp(source.volume, 0.0f, 1.0f);
    p.pitch = std::clamp(source.pitch, kMinPitch, kMaxPitch);
    p.loop = source.loop;
    p.spatial = source.spatial;
    p.minDistance = source.minDistance;
    p.maxDistance = source.maxDistance;
    p.position = source.transform().position();
    backend_->setParams(voice, p);
}

void AudioSystem::pushListener() {
    ListenerParams p;
    if (const AudioListener* listener = activeListener()) {
        const Transform& t = listener->transform();
        p.position = t.position();
        p.forward = t.forward();
        p.up = t.up();
        p.gain = std::clamp(service<ListenerSettings>().volume, 0.0f, 1.0f) *
                 Engine::current().sceneSwitchFade();
    } else {
        p.gain = 0.0f;
    }
    backend_->setListener(p);
    backend_->setPaused(service<ListenerSettings>().pause);
}

AudioSystem& audio() {
    return Engine::current().subsystem<AudioSystem>();
}

}  // namespace engine
