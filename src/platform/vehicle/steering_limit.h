#pragma once
// How far the driver may turn the front wheels: the full steerAngle when
// standing, falling in a straight line to highSpeedSteerAngle at
// `highSpeedAt` km/h and staying there up to top speed. A highway car needs
// only a few degrees at speed; more would just slide the front tyres.

namespace vehicle {

float steeringLimit(float steerAngle, float highSpeedSteerAngle, float highSpeedAt, float speed);

// The wheel angle for a steering input (−1..1, larger values are clamped) under
// a limit: clamp(limit × input, −limit, limit).
float plainSteerAngle(float limit, float steerInput);

}  // namespace vehicle
