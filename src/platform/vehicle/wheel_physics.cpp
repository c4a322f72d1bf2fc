/*
 * Turns each wheel's ray cast, torques and steering angle into impulses on the car's Bullet body.
 * suspension runs first for every wheel and records contact and load; tyres then solves the
 * grounded wheels together, axle by axle, within the grip that load allows. Wheels off the ground
 * go to airborne instead, which only changes their own spin. Forces are multiplied by the step
 * length throughout, so limits and requests are compared as impulses.
 */
#include "platform/vehicle/wheel_physics.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/physics/detail/bullet_access.h"
#include "platform/engine/physics/detail/bullet_math.h"
#include "platform/vehicle/vehicle_wheel.h"

namespace vehicle {

using engine::physics_detail::fromBullet;
using engine::physics_detail::toBullet;

namespace {

// Spin inertia of a wheel in the air, kg m².
constexpr float kWheelInertia = 1.2f;
// Limits the spin in either direction, to about 3820 rpm.
constexpr float kMaxWheelSpin = 400.0f;  // rad/s
constexpr float kRadiansToRpm = 60.0f / (2.0f * 3.14159265f);

float wrapDegrees(float degrees) {
    // fmod keeps the sign of its input, so −30 stays −30 and needs the extra turn to become 330.
    float wrapped = std::fmod(degrees, 360.0f);
    return wrapped < 0.0f ? wrapped + 360.0f : wrapped;
}

// The mass the body seems to have at this point along this direction: the impulse needed per 1 m/s
// of change there. Returns 0 when the body cannot be moved.
float impulseMass(const btRigidBody& body, const btVector3& at, const btVector3& direction) {
    float denominator = body.computeImpulseDenominator(at, direction);
    return denominator > 0.0f ? 1.0f / denominator : 0.0f;
}

}  // namespace

void WheelPhysics::suspension(VehicleWheel& wheel, const CarBody& car) {
    const engine::Vec3 mount = wheel.transform().position();
    const float travel = std::max(0.0f, wheel.suspensionDistance);
    engine::RaycastHit hit;
    // The ray reaches the tyre's lowest point at full extension, 0.2 + 0.34 = 0.54 m by default,
    // and skips the car's own body.
    bool found = engine::physics_detail::raycastIgnoring(
        car.world, mount, -car.up, travel + wheel.radius, car.groundLayers, &car.rigidbody, hit);
    if (!found) {
        // The contact point and normal keep their last values in the air, so they mean something
        // only while grounded_ is true.
        wheel.grounded_ = false;
        wheel.groundCollider_ = nullptr;
        wheel.load_ = 0.0f;
        wheel.compression_ = 0.0f;
        wheel.springLength_ = travel;
        return;
    }
    wheel.grounded_ = true;
    wheel.groundCollider_ = hit.collider;
    wheel.contactPoint_ = hit.point;
    wheel.contactNormal_ = hit.normal;

    // With default sizes a hit at 0.44 m leaves a length of 0.10, so the spring is compressed by
    // 0.10 m, compression is 0.5 and the spring pushes with 5000 N.
    const float length = hit.distance - wheel.radius;  // below 0: pressed past its end
    wheel.springLength_ = std::clamp(length, 0.0f, travel);
    const float compressed = travel - wheel.springLength_;
    // A wheel without travel counts as fully compressed, which avoids dividing by zero.
    wheel.compression_ = travel > 0.0f ? compressed / travel : 1.0f;

    btRigidBody& body = car.body;
    const btVector3 normal = toBullet(hit.normal);
    const btVector3 point = toBullet(hit.point);
    const btVector3 arm = point - body.getCenterOfMassPosition();
    // Negative while the body sinks towards the road, so the damper then adds to the spring;
    // sinking at 0.5 m/s adds 2250 N. On the rebound it subtracts, but the clamp below keeps the
    // suspension from pulling the car down.
    const float approach = body.getVelocityInLocalPoint(arm).dot(normal);
    float impulse =
        std::max(0.0f, wheel.spring * compressed - wheel.damper * approach) * car.seconds;
    // At the end of its travel the suspension stops the body like a bump stop.
    if (length < 0.0f && approach < 0.0f)
        impulse += -approach * impulseMass(body, point, normal);
    body.applyImpulse(normal * impulse, arm);
    // Includes the bump stop's share, so a hard landing also raises the grip for this step.
    wheel.load_ = impulse / car.seconds;
}

namespace {

// One tyre's frame and limits for this step.
struct Tyre {
    VehicleWheel* wheel = nullptr;
    btVector3 along, across, arm, at;
    // Effective masses at the push point, from impulseMass.
    float massAlong = 0.0f, massAcross = 0.0f;
    // The largest impulses the grip allows this step; these are the two half-axes of the friction
    // ellipse.
    float reachAlong = 0.0f, reachAcross = 0.0f;
    // The engine's impulse, signed, and the most that brakes and rolling resistance can take away.
    float drive = 0.0f, brakeReach = 0.0f;
    float longitudinal = 0.0f, lateral = 0.0f;
    // The forward impulse wanted before the grip limit, kept to work out forwardSlip_.
    float requestedAlong = 0.0f;
    float rolling = 0.0f;
    float axle = 0.0f;  // distance ahead of the centre of mass
};

// Fills in the tyre's frame and limits. Returns false when it cannot push: its heading has no
// direction along the ground, or it has no load or grip. That keeps the later divisions by the
// reaches away from zero.
bool prepare(Tyre& tyre, const TyreContact& contact, const CarBody& car) {
    VehicleWheel& wheel = *contact.wheel;
    btRigidBody& body = car.body;
    const float dt = car.seconds;
    const btVector3 normal = toBullet(wheel.contactNormal());
    const engine::Vec3 heading =
        glm::angleAxis(glm::radians(wheel.steerAngle), car.up) * car.forward;
    btVector3 along = toBullet(heading);
    // Removes the part pointing into or out of the road, so drive and brakes act along the slope.
    along -= normal * along.dot(normal);
    if (along.length2() < 1e-8f)
        return false;
    tyre.wheel = &wheel;
    tyre.along = along.normalized();
    tyre.across = normal.cross(tyre.along);  // to the tyre's right

    // The tyre pushes at the contact, lifted towards the centre of mass so that
    // cornering rolls the body only by `rollInfluence`.
    const btVector3 up = toBullet(car.up);
    btVector3 arm = toBullet(wheel.contactPoint()) - body.getCenterOfMassPosition();
    // Only the height is scaled: with rollInfluence 0.15, a contact 0.5 m below the centre of mass
    // pushes as if 0.075 m below it.
    arm -= up * (arm.dot(up) * (1.0f - car.rollInfluence));
    tyre.arm = arm;
    tyre.at = body.getCenterOfMassPosition() + arm;
    tyre.axle = arm.dot(toBullet(car.forward));
    tyre.massAlong = impulseMass(body, tyre.at, tyre.along);
    tyre.massAcross = impulseMass(body, tyre.at, tyre.across);
    tyre.reachAlong = wheel.forwardGrip * wheel.load() * dt;
    tyre.reachAcross = wheel.sidewaysGrip * contact.sidewaysGripScale * wheel.load() * dt;
    // Torque over radius is force: 340 newton metres at 0.34 m is 1000 N, or 20 N s in a 0.02 s
    // step.
    tyre.drive = wheel.motorTorque / wheel.radius * dt;
    tyre.brakeReach = (std::max(0.0f, wheel.brakeTorque) / wheel.radius +
                       wheel.rollingResistance * wheel.load()) *
                      dt;
    tyre.rolling = body.getVelocityInLocalPoint(arm).dot(tyre.along);
    return tyre.reachAlong > 0.0f && tyre.reachAcross > 0.0f;
}

// What the tyre asks for, from the body's motion now, as its share of an
// axle of `sharing` wheels.
void request(Tyre& tyre, const btRigidBody& body, float sharing) {
    const btVector3 velocity = body.getVelocityInLocalPoint(tyre.arm);
    const float rolling = velocity.dot(tyre.along);
    const float sliding = velocity.dot(tyre.across);
    // Drive first; the brakes (and rolling resistance) then hold against
    // whatever motion is left, never pushing the car backwards.
    const float rollingAfterDrive = rolling + tyre.drive / tyre.massAlong / sharing;
    // The cap is this wheel's share of the impulse that would bring the remaining motion to zero.
    // Without the division by sharing, each wheel of an axle would cancel the whole motion and
    // together they would overshoot.
    const float hold =
        std::min(tyre.brakeReach, std::fabs(rollingAfterDrive) * tyre.massAlong / sharing);
    tyre.longitudinal = tyre.drive - std::copysign(hold, rollingAfterDrive);
    tyre.lateral = -sliding * tyre.massAcross / sharing;
    tyre.requestedAlong = tyre.longitudinal;
    // Friction ellipse: together the two pushes stay within the grip.
    const float a = tyre.longitudinal / tyre.reachAlong;
    const float b = tyre.lateral / tyre.reachAcross;
    // Shares of 1.2 along and 1.6 across give 4, so both are halved to 0.6 and 0.8, which lies
    // exactly on the limit and keeps the push's direction.
    const float use = a * a + b * b;
    if (use > 1.0f) {
        const float scale = 1.0f / std::sqrt(use);
        tyre.longitudinal *= scale;
        tyre.lateral *= scale;
    }
}

// A second, sideways-only pass with the grip each tyre has left; returns
// the extra impulse.
float tighten(Tyre& tyre, const btRigidBody& body, float sharing) {
    const float sliding = body.getVelocityInLocalPoint(tyre.arm).dot(tyre.across);
    const float used = tyre.longitudinal / tyre.reachAlong;
    // A tyre using 0.6 of its forward grip has 0.8 of its sideways grip left. The max guards the
    // root against rounding just above full use.
    const float budget = tyre.reachAcross * std::sqrt(std::max(0.0f, 1.0f - used * used));
    const float total =
        std::clamp(tyre.lateral - sliding * tyre.massAcross / sharing, -budget, budget);
    // The first pass already applied tyre.lateral, so only the difference may be applied now.
    const float extra = total - tyre.lateral;
    tyre.lateral = total;
    return extra;
}

}  // namespace

void WheelPhysics::tyres(const std::vector<TyreContact>& contacts, const CarBody& car) {
    btRigidBody& body = car.body;
    std::vector<Tyre> tyres;
    tyres.reserve(contacts.size());
    for (const TyreContact& contact : contacts) {
        Tyre tyre;
        if (prepare(tyre, contact, car))
            tyres.push_back(tyre);
    }
    // Front axle first; the wheels of one axle see the same motion.
    std::sort(tyres.begin(), tyres.end(),
              [](const Tyre& x, const Tyre& y) { return x.axle > y.axle; });
    constexpr float kSameAxle = 0.05f;
    auto forEachAxle = [&](auto&& solve) {
        for (std::size_t first = 0; first < tyres.size();) {
            std::size_t last = first + 1;
            // Compared with the group's first wheel, not its neighbour, so a group never spans 5
            // cm or more: from 1.32, a wheel at 1.28 joins and one at 1.26 starts a new axle.
            while (last < tyres.size() && tyres[first].axle - tyres[last].axle < kSameAxle)
                ++last;
            solve(first, last, static_cast<float>(last - first));
            first = last;
        }
    };
    forEachAxle([&](std::size_t first, std::size_t last, float sharing) {
        // All requests of an axle are computed before any impulse is applied; otherwise the second
        // wheel would react to the first one's push. The next axle does see the changed motion.
        for (std::size_t i = first; i < last; ++i)
            request(tyres[i], body, sharing);
        for (std::size_t i = first; i < last; ++i)
            body.applyImpulse(
                tyres[i].along * tyres[i].longitudinal + tyres[i].across * tyres[i].lateral,
                tyres[i].arm);
    });
    // Runs after every axle has pushed once, because the rear axle's impulses change the sideways
    // motion at the front.
    std::vector<float> extra(tyres.size());
    forEachAxle([&](std::size_t first, std::size_t last, float sharing) {
        for (std::size_t i = first; i < last; ++i)
            extra[i] = tighten(tyres[i], body, sharing);
        for (std::size_t i = first; i < last; ++i)
            body.applyImpulse(tyres[i].across * extra[i], tyres[i].arm);
    });

    const float dt = car.seconds;
    for (const Tyre& tyre : tyres) {
        VehicleWheel& wheel = *tyre.wheel;
        const btVector3 velocity = body.getVelocityInLocalPoint(tyre.arm);
        wheel.sidewaysSlip_ = velocity.dot(tyre.across);
        // The impulse lost to the grip limit, expressed as a speed: 30 N s wanted, 20 given and a
        // mass of 200 kg make 0.05 m/s. It is 0 while the tyre grips.
        wheel.forwardSlip_ = (tyre.requestedAlong - tyre.longitudinal) / tyre.massAlong;
        // On the ground the spin follows the road speed measured before the tyres pushed, so a
        // wheel neither locks nor spins up here.
        const float spin = std::clamp(tyre.rolling / wheel.radius, -kMaxWheelSpin, kMaxWheelSpin);
        wheel.rpm_ = spin * kRadiansToRpm;
        wheel.spinAngle_ = wrapDegrees(wheel.spinAngle_ + glm::degrees(spin * dt));
    }
}

// The last rpm_ is the starting spin, so a wheel leaves the ground turning at road speed, and
// motor and brakes then act on its own inertia alone.
void WheelPhysics::airborne(VehicleWheel& wheel, float seconds) {
    float spin = wheel.rpm_ / kRadiansToRpm;
    spin += wheel.motorTorque / kWheelInertia * seconds;
    const float braking = std::max(0.0f, wheel.brakeTorque) / kWheelInertia * seconds;
    // Brakes stop the wheel but never turn it backwards: 2600 newton metres for 0.02 s can remove
    // about 43 rad/s, so a spin of 30 becomes 0.
    spin = std::fabs(spin) <= braking ? 0.0f : spin - std::copysign(braking, spin);
    spin = std::clamp(spin, -kMaxWheelSpin, kMaxWheelSpin);
    wheel.rpm_ = spin * kRadiansToRpm;
    wheel.spinAngle_ = wrapDegrees(wheel.spinAngle_ + glm::degrees(spin * seconds));
    wheel.sidewaysSlip_ = 0.0f;
    wheel.forwardSlip_ = 0.0f;
}

}  // namespace vehicle
