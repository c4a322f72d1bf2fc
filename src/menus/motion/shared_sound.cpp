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
    if (engine::SceneObject* existing = engine::runtime().findObject(clip.name())) {
        if (auto* source = existing->getComponent<engine::AudioSource>())
            return source;
    }
    engine::SceneObject* camera = mainCameraObject();
    if (!camera)
        return nullptr;
    return &vehicle::createAudioSource(*camera, clip.name(), 0.0f, 0.0f, 1.0f, clip.get(),
                                       spec.loop, spec.playNow, true);
}

void playOnMainCamera(const gameplay::ClipRef& clip) {
    if (engine::SceneObject* camera = mainCameraObject()) {
        vehicle::createAudioSource(*camera, clip.name(), 0.0f, 0.0f, 1.0f, clip.get(), false, true,
                                   true);
    }
}

}  // namespace menus
