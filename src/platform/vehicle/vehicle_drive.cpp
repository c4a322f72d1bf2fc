// Each physics step: engine and gearbox, then steering, drive and brakes per
// wheel, then the wheels' forces on the body and the air's.

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "platform/engine/physics/detail/bullet_access.h"
#include "platform/engine/physics/detail/bullet_math.h"
#include "platform/engine/physics/physics_queries.h"
#include "platform/vehicle/steering_limit.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/wheel_physics.h"

namespace vehicle {

namespace {

// Forces are multiplied by the step length to become impulses, applied at the centre of mass so
// they turn nothing. At 20 m/s straight ahead the default values give 144 N of drag and 1000 N of
// downforce.
void pushByAir(btRigidBody& body, const engine::Vec3& up, const engine::Vec3& forward, float drag,
               float downforce, float seconds) {
    const btVector3 velocity = body.getLinearVelocity();
    const float speed = velocity.length();
    const float along = velocity.dot(engine::physics_detail::toBullet(forward));
    btVector3 impulse = -velocity * (drag * speed * seconds);
    impulse -= engine::physics_detail::toBullet(up) * (downforce * along * along * seconds);
    body.applyCentralImpulse(impulse);
}

}  // namespace

void VehicleController::driveWheels(float seconds) {
    float wheelRpm = 0.0f;
    int powered = 0;
    for (const auto& wheel : wheels) {
        if (wheel && wheel->powered) {
            wheelRpm += wheel->rpm();
            ++powered;
        }
    }
    // The mean over the powered wheels; with none it stays 0, which also avoids dividing by zero.
    if (powered > 0)
        wheelRpm /= static_cast<float>(powered);

    Gearbox& gearbox = drivetrain_.gearbox();
    // The gearbox gets the pedals unswapped and goes first, because appliedThrottle and
    // appliedBrake below depend on whether it is now in reverse.
    gearbox.update({speed, wheelRpm, std::clamp(gasInput + minGasInput, 0.0f, 1.0f),
                    std::clamp(brakeInput, 0.0f, 1.0f)},
                   seconds);
    const float torque = drivetrain_.update(
        {speed, wheelRpm, appliedThrottle(), boostInput, maxSpeed, engineRunning}, seconds);
    engineRpm = drivetrain_.rpm();
    currentGear = gearbox.gear();

    const float plainAngle = plainSteerAngle(currentSteerLimit(), steerInput);
    const float pedal = appliedBrake();
    const float handbrake = std::clamp(handbrakeInput, 0.0f, 1.0f);
    for (const auto& wheel : wheels) {
        if (!wheel)
            continue;
        if (wheel->steered)
            wheel->steerAngle = steerWheel(*wheel, plainAngle);
        // The torque is shared evenly: 400 newton metres over two powered wheels is 200 each. A
        // powered wheel was counted above, so the divisor is at least 1.
        wheel->motorTorque = wheel->powered ? torque / static_cast<float>(powered) : 0.0f;
        // Foot brake and handbrake add up: with both full, a handbraked wheel gets 2600 + 3500 =
        // 6100 newton metres by default.
        const float computed =
            brakeTorque * pedal + (wheel->handbraked ? handbrakeTorque * handbrake : 0.0f);
        wheel->brakeTorque = gateBrakeTorque(*wheel, computed);
    }

    engine::Rigidbody* rigidbody = rigidbody_.get();
    btRigidBody* body = rigidbody ? engine::physics_detail::bulletBody(*rigidbody) : nullptr;
    // Steering angles and torques are already written to the wheels here; only the forces and the
    // contact update are skipped.
    if (!body || rigidbody->isKinematic())
        return;
    const CarBody car{engine::Physics::world(), *rigidbody,   *body,         transform().up(),
                      transform().forward(),    groundLayers, rollInfluence, seconds};
    // Every spring must be done before the tyres, since a tyre's grip is a multiple of the load
    // found here.
    for (const auto& wheel : wheels) {
        if (wheel)
            WheelPhysics::suspension(*wheel, car);
    }
    // A pulled handbrake lets the rear slide.
    const float handbrakeGrip = 1.0f - 0.5f * handbrake;
    std::vector<TyreContact> grounded;
    grounded.reserve(wheels.size());
    for (const auto& wheel : wheels) {
        if (!wheel)
            continue;
        // Grounded tyres are solved together because they share one body. A full handbrake halves
        // the sideways grip of the handbraked wheels only.
        if (wheel->isGrounded())
            grounded.push_back({wheel.get(), wheel->handbraked ? handbrakeGrip : 1.0f});
        else
            WheelPhysics::airborne(*wheel, seconds);
    }
    WheelPhysics::tyres(grounded, car);
    pushByAir(*body, car.up, car.forward, dragCoefficient, downforce, seconds);
}

}  // namespace vehicle
