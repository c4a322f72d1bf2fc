#pragma once
// Object templates and sound clips that the settings records name. The
// records keep the name and find the object through the content registries
// when it is used, so content may register after the records load, and a new
// engine (each test makes one) is served by the same records.

#include <memory>
#include <string>

#include "platform/engine/object.h"

namespace engine {
class AudioClip;
class SceneObject;
}  // namespace engine

namespace gameplay {

// A template in the running engine's template registry.
class TemplateRef {
  public:
    TemplateRef() = default;
    // `field` says where the name was authored ("VX_PlayerCars cars[0].playerCar").
    TemplateRef(std::string name, std::string field);

    const std::string& name() const { return name_; }
    // Null (after one log line) while no template of that name is registered.
    engine::SceneObject* get() const;
    engine::SceneObject& operator*() const { return *get(); }
    engine::SceneObject* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

  private:
    std::string name_;
    std::string field_;
    mutable engine::Ref<engine::SceneObject> found_;
    mutable bool reported_ = false;
};

// A clip in engine::assets<AudioClip>(). Clips are optional for a run: a name
// that is not registered logs one line and reads empty. The name is useful on
// its own too: some sounds name their sound object after the clip.
class ClipRef {
  public:
    ClipRef() = default;
    ClipRef(std::string name, std::string field);

    const std::string& name() const { return name_; }
    std::shared_ptr<engine::AudioClip> get() const;

  private:
    std::string name_;
    std::string field_;
    mutable bool reported_ = false;
};

}  // namespace gameplay
