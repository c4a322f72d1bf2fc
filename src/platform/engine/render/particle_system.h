#pragma once
// Weather and spray: many small particles drawn in one call, moved entirely
// on the GPU. The particles fill a box (the emitter volume) that follows an
// object (the main camera when none is set). In world space they stay where
// they are in the world while the box moves, wrapping around its faces, so a
// driver passes through falling rain or snow; in local space they move with
// the object, like spray behind a car. Each particle is a point of the box
// chosen by its number and the seed, so nothing is kept per particle.

#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"

namespace engine {

enum class ParticleShape {
    Streak,  // a thin line along its velocity (rain, spray)
    Flake,   // a soft round dot facing the camera (snow)
};
enum class ParticleSpace { World, Local };

class ParticleSystem : public Behaviour<ParticleSystem> {
  public:
    static constexpr int kMaxCount = 20000;

    // Throws std::invalid_argument outside 0..kMaxCount.
    void setCount(int count);
    int count() const { return count_; }

    ParticleShape shape = ParticleShape::Streak;
    ParticleSpace space = ParticleSpace::World;
    // The object the box follows; empty follows the main camera.
    Ref<Transform> follow;
    // The box: its size and where its centre sits from the followed object
    // (in world axes, or the object's own axes in local space).
    Vec3 volumeSize{40.0f, 20.0f, 60.0f};
    Vec3 volumeOffset{0.0f, 6.0f, 15.0f};
    // Metres per second; each particle goes at 0.8..1.2 of it.
    Vec3 velocity{0.0f, -9.0f, 0.0f};
    // Width of a streak or diameter of a flake, and a streak's length.
    float size = 0.02f;
    float length = 0.6f;
    // Sideways drift of flakes (metres).
    float sway = 0.0f;
    // Premultiplied by its alpha when drawn: alpha is the opacity.
    Vec4 colour{0.7f, 0.75f, 0.8f, 0.35f};
    std::uint32_t seed = 1;

    // The followed transform (or the main camera's), null without one.
    Transform* anchor() const;

    void onEnable() override;
    void onDisable() override;

  private:
    int count_ = 2000;
};

}  // namespace engine
