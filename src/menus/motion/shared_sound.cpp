/*
 * Finds or creates audio sources on the main camera's object. sharedSound looks for an object
 * named after the clip first, so several callers can use one source, while playOnMainCamera
 * creates a new source for each cue. Both do without a sound when one must be created and there is
 * no main camera.
 */
#include "menus/motion/shared_sound.h"

#include "platform/engine/audio.h"
#include "platform/engine/render.h"
#include "platform/vehicle.h"

namespace menus {

namespace {
engine::SceneObject* mainCameraObject() {
    engine::Camera* camera = engine::Camera::main();
    return camera ? &camera->sceneObject() : nullptr;
}
}  // namespace

engine::AudioSource* sharedSound(const gameplay::ClipRef& clip, SharedSoundSpec spec) {
    // An existing source is returned as it is: `spec` counts only when one is created. An object
    // with the right name but no audio source does not stop the creation.
    if (engine::SceneObject* existing = engine::runtime().findObject(clip.name())) {
        if (auto* source = existing->getComponent<engine::AudioSource>())
            return source;
    }
    engine::SceneObject* camera = mainCameraObject();
    if (!camera)
        return nullptr;
    return &vehicle::createAudioSource(*camera, {.name = clip.name(),
                                                 .clip = clip.get(),
                                                 .loop = spec.loop,
                                                 .playNow = spec.playNow,
                                                 .destroyAfterFinished = true});
}

void playOnMainCamera(const gameplay::ClipRef& clip) {
    if (engine::SceneObject* camera = mainCameraObject()) {
        // Skips the search by name, so a cue can start while an earlier one of the same clip is
        // still playing.
        vehicle::createAudioSource(*camera, {.name = clip.name(),
                                             .clip = clip.get(),
                                             .playNow = true,
                                             .destroyAfterFinished = true});
    }
}

}  // namespace menus
