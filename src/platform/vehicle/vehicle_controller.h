#pragma once
// The car: a component on the object that carries the car's rigid body. It
// reads the driver's inputs (itself with the keyboard controller type, else
// as other code wrote them), runs the engine and the automatic gearbox,
// steers, drives and brakes its wheels (VehicleWheel components below it)
// every physics step, and keeps its lights, sounds and visible wheels in step.
//
// The game adds its own driving rules by deriving from this class and
// overriding the hooks at the end; the lifecycle itself stays here.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/audio/audio_clip.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/component.h"
#include "platform/engine/physics/layers.h"
#include "platform/engine/physics/rigidbody.h"
#include "platform/engine/transform.h"
#include "platform/vehicle/drivetrain.h"
#include "platform/vehicle/vehicle_light.h"
#include "platform/vehicle/vehicle_wheel.h"

namespace vehicle {

class VehicleController : public engine::Behaviour<VehicleController> {
  public:
    VehicleController();

    // ---- parts of the car (found below the car at creation when left empty)
    std::vector<engine::Ref<VehicleWheel>> wheels;
    // The visible wheels, one per entry of `wheels`, spun and steered to match.
    std::vector<engine::Ref<engine::SceneObject>> wheelModels;
    std::vector<engine::Ref<VehicleLight>> headLights;
    std::vector<engine::Ref<VehicleLight>> brakeLights;
    engine::Ref<engine::SceneObject> chassis;
    // The body's centre of mass is put at this point when the car is created.
    engine::Ref<engine::Transform> centerOfMass;

    // ---- tuning
    float maxSpeed = 240.0f;  // km/h: no engine force at or above it (raised by boost)
    // Steering limit in degrees: steerAngle standing, highSpeedSteerAngle
    // from highSpeedSteerAngleAtSpeed km/h up to top speed.
    float steerAngle = 40.0f;
    float highSpeedSteerAngle = 4.0f;
    float highSpeedSteerAngleAtSpeed = 100.0f;
    float brakeTorque = 2600.0f;      // newton metres per wheel at full brake
    float handbrakeTorque = 3500.0f;  // newton metres per handbraked wheel at full handbrake
    EngineSettings engineSettings;
    GearboxSettings gearboxSettings;
    // Air: drag force = dragCoefficient × speed² against the motion,
    // downforce = downforce × forward speed² (speeds in m/s).
    float dragCoefficient = 0.36f;
    float downforce = 2.5f;
    // How much of the tyres' sideways push rolls the body (0 none, 1 all).
    float rollInfluence = 0.15f;
    // Layers the wheels stand on.
    engine::LayerMask groundLayers = engine::kDefaultRaycastLayers;

    // ---- state
    float speed = 0.0f;  // km/h along the car's forward axis (negative backwards)
    bool canControl = true;
    bool engineRunning = true;
    float engineRpm = 0.0f;
    // The engaged forward gear counted from 0; 0 while reversing.
    int currentGear = 0;

    // ---- driving inputs
    float gasInput = 0.0f;        // 0..1
    float brakeInput = 0.0f;      // 0..1
    float steerInput = 0.0f;      // −1..1, positive right
    float handbrakeInput = 0.0f;  // 0..1
    float boostInput = 1.0f;      // 1 none .. 2 full boost
    // Added to gasInput for the throttle the engine gets (clamped to 0..1).
    float minGasInput = 0.0f;
    bool lowBeamHeadLightsOn = false;
    bool highBeamHeadLightsOn = false;
    // The horn sounds while this is set (and on a flash of the high beams).
    bool hornInput = false;

    // ---- sounds
    std::shared_ptr<engine::AudioClip> engineClip;
    std::shared_ptr<engine::AudioClip> engineStartClip;
    std::shared_ptr<engine::AudioClip> hornClip;
    float engineIdlePitch = 0.55f;
    float engineMaxPitch = 1.9f;
    float engineIdleVolume = 0.35f;
    // The car the listener rides with: its engine, starter and horn play at
    // the listener, unplaced, so they are heard alike wherever the camera is.
    bool soundsAtListener = false;
    // When the engine stops, its sound falls to idle over the first 60 % of
    // this and fades out over the rest (unscaled seconds, so it also ends on
    // a frozen screen).
    float engineWindDownSeconds = 0.9f;
    // Seconds from "StartEngine" until the engine runs.
    float engineStartSeconds = 0.8f;

    static constexpr const char* kHornSourceName = "Horn/Siren Sound AudioSource";
    static constexpr const char* kEngineSourceName = "Engine Sound AudioSource";

    // Starts the engine-start routine "StartEngine" (also startable by name).
    void startEngine();
    // Asks the game's rules to read the stored control type again.
    void getControllerType() { readControllerType(); }

    engine::Rigidbody* rigidbody() const { return rigidbody_.get(); }
    // The steering limit at the current speed, degrees.
    float currentSteerLimit() const;
    bool reversing() const { return drivetrain_.gearbox().reversing(); }
    // The throttle and brake the car acts on this step (swapped in reverse).
    float appliedThrottle() const;
    float appliedBrake() const;
    bool braking() const { return appliedBrake() > 0.1f; }
    bool hornSounding() const;
    engine::AudioSource* hornSource() const { return hornSound_.get(); }
    engine::AudioSource* engineSource() const { return engineSound_.get(); }
    // A sound's maxDistance: 0 (unplaced) for the car the listener rides with.
    float placedUpTo(float metres) const { return soundsAtListener ? 0.0f : metres; }
    const Drivetrain& drivetrain() const { return drivetrain_; }

    void awake() final;
    void onEnable() final;
    void start() final;
    void fixedUpdate() final;
    void update() final;
    void onDisable() final;

  protected:
    // ---- hooks for the game's driving rules; the defaults are plain driving.
    // The controller was enabled / disabled (subscribe to the game's events).
    virtual void rulesEnabled() {}
    virtual void rulesDisabled() {}
    // At start and whenever asked through getControllerType().
    virtual void readControllerType() {}
    // Every frame, after the inputs were taken.
    virtual void frameRules() {}
    // The brake torque one wheel gets, from the torque the platform computed
    // (newton metres).
    virtual float gateBrakeTorque(const VehicleWheel& /*wheel*/, float torque) { return torque; }
    // The angle of one steered wheel each physics step, from the plain angle
    // (the steering input under the current limit), in degrees.
    virtual float steerWheel(VehicleWheel& /*wheel*/, float plainAngle) { return plainAngle; }
    // The horn's clip, chosen when the sounds are set up.
    virtual std::shared_ptr<engine::AudioClip> chooseHornClip() { return hornClip; }

  private:
    void findParts();
    void setUpSounds();
    void readKeyboard();
    void refreshSpeed();
    void driveWheels(float seconds);
    void updateSounds();
    void beginWindDown();
    void windDown();
    void updateWheelModels();
    engine::Routine startEngineRoutine();

    engine::Ref<engine::Rigidbody> rigidbody_;
    engine::Ref<engine::AudioSource> engineSound_;
    engine::Ref<engine::AudioSource> hornSound_;
    Drivetrain drivetrain_;
    bool highBeamWasOn_ = false;
    float hornFlashLeft_ = 0.0f;
    struct ShutDown {
        float seconds;
        float elapsed;
        float fromPitch;
        float fromVolume;
    };
    std::optional<ShutDown> shutDown_;
};

}  // namespace vehicle
