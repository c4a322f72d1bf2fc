/*
 * Builds a child object with a configured sound source and, on request, a second component that
 * polls the source and destroys the object when the sound is over.
 */
#include "platform/vehicle/sound_factory.h"

#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"

namespace vehicle {

engine::AudioSource& createAudioSource(engine::SceneObject& parent, SoundOptions options) {
    engine::SceneObject& object = engine::runtime().createObject(std::move(options.name));
    object.transform().setParent(&parent.transform(), false);

    auto& source = object.addComponent<engine::AudioSource>();
    source.clip = std::move(options.clip);
    source.minDistance = options.minDistance;
    source.maxDistance = options.maxDistance;
    source.spatial = options.maxDistance > 0.0f;
    source.volume = options.volume;
    source.loop = options.loop;
    source.playOnAwake = options.playNow;
    // Under an inactive parent the source starts when the parent is shown.
    if (options.playNow && source.isActiveAndEnabled() && source.clip)
        source.play();
    if (options.destroyAfterFinished)
        object.addComponent<RemoveWhenFinished>();
    // With destroyAfterFinished the object removes itself, so the caller must not rely on this
    // reference after the sound ends.
    return source;
}

void RemoveWhenFinished::update() {
    auto* source = getComponent<engine::AudioSource>();
    if (!source) {
        engine::runtime().destroy(sceneObject());
        return;
    }
    // A looping source stays in this branch while it plays and is not removed.
    if (source->isPlaying()) {
        heard_ = true;
        return;
    }
    // Adds up silent updates only. Without a clip the length is 0, so the first silent update
    // removes the object.
    waited_ += engine::time().deltaTime();
    float length = source->clip ? source->clip->length() : 0.0f;
    if (heard_ || waited_ >= length)
        engine::runtime().destroy(sceneObject());
}

}  // namespace vehicle
