#include "platform/vehicle/sound_factory.h"

#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"

namespace vehicle {

engine::AudioSource& createAudioSource(engine::SceneObject& parent, const std::string& name,
                                       float minDistance, float maxDistance, float volume,
                                       std::shared_ptr<engine::AudioClip> clip, bool loop,
                                       bool playNow, bool destroyAfterFinished) {
    engine::SceneObject& object = engine::runtime().createObject(name);
    object.transform().setParent(&parent.transform(), false);

    auto& source = object.addComponent<engine::AudioSource>();
    source.clip = std::move(clip);
    source.minDistance = minDistance;
    source.maxDistance = maxDistance;
    source.spatial = maxDistance > 0.0f;
    source.volume = volume;
    source.loop = loop;
    source.playOnAwake = playNow;
    // Under an inactive parent the source starts when the parent is shown.
    if (playNow && source.isActiveAndEnabled() && source.clip)
        source.play();
    if (destroyAfterFinished)
        object.addComponent<RemoveWhenFinished>();
    return source;
}

void RemoveWhenFinished::update() {
    auto* source = getComponent<engine::AudioSource>();
    if (!source) {
        engine::runtime().destroy(sceneObject());
        return;
    }
    if (source->isPlaying()) {
        heard_ = true;
        return;
    }
    waited_ += engine::time().deltaTime();
    float length = source->clip ? source->clip->length() : 0.0f;
    if (heard_ || waited_ >= length)
        engine::runtime().destroy(sceneObject());
}

}  // namespace vehicle
