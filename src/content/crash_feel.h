#pragma once
// What a contact looks and sounds like on the player's car, beside the
// scoring (which alone decides whether the run ends): every knock sounds with
// a loudness that grows with the contact's speed and throws sparks where it
// happened; when the run ends in a crash a few pieces fly off and the hazard
// lights blink, and the view shakes for a moment, harder the faster the hit
// (the engine's sound winds down as the engine stops). The race camera drifts
// on past the stopped car until the pause: the drawn view turns to keep the
// wreck in frame, while the camera's own transform goes where it was sent.

#include <vector>

#include "platform/engine.h"
#include "platform/engine/render.h"

namespace content {

class CrashFeel : public engine::Behaviour<CrashFeel> {
  public:
    static constexpr const char* kImpactSoundName = "Impact Sound";
    // Metres a second: a touch slower than this is silent; this fast is full volume.
    static constexpr float kQuietestSpeed = 1.0f;
    static constexpr float kLoudestSpeed = 25.0f;
    static constexpr float kHazardBlinkSeconds = 0.4f;
    static constexpr float kShakeSeconds = 0.35f;
    // Game seconds the drawn view takes to turn onto the wreck (it holds
    // still with the game's clock while the results pause it).
    static constexpr float kLookBackSeconds = 0.4f;

    // Metres the view starts shaking by after a crash at this contact speed.
    static float shakeAmplitude(float impactSpeed);

    // 0 below the quietest speed, rising to 1 at the loudest.
    static float impactVolume(float relativeSpeed);

    // The amber lamps at the car's corners, off until the crash.
    std::vector<engine::Ref<engine::Light>> hazards;

    bool crashed() const { return crashed_; }

    void onEnable() override;
    void onDisable() override;
    void update() override;
    void onCollisionEnter(const engine::Collision& collision) override;

  private:
    void onRunCrashed();
    void shakeView();
    void lookAtWreck();

    int crashedToken_ = 0;
    bool crashed_ = false;
    float hazardClock_ = 0.0f;
    float lastImpactSpeed_ = 0.0f;
    float shakeClock_ = kShakeSeconds;  // the shake is over once it reaches the length
    float lookClock_ = 0.0f;
    engine::Ref<engine::Camera> shaken_;
};

// Small bits thrown from a point: each child flies with its own velocity
// under gravity and shrinks away over the lifetime; then the object goes.
class FlyingBits : public engine::Behaviour<FlyingBits> {
  public:
    float lifetime = 0.6f;
    std::vector<engine::Vec3> velocities;  // one per child, metres a second

    void update() override;

  private:
    float age_ = 0.0f;
};

// Adds CrashFeel to a car template with a hazard lamp at each corner: at
// `frontRight` (car space) and its mirror images across and along the car.
void addCrashFeel(engine::SceneObject& car, glm::vec3 frontRight);

}  // namespace content
