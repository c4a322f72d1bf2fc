#pragma once
// Marks placed by the car designer inside each player car: where the bonnet
// view sits and where the chase view sits. They carry nothing but their place.

#include "platform/engine/component.h"

namespace gameplay {

class HoodCamera final : public engine::Behaviour<HoodCamera> {};

class TPSCamera final : public engine::Behaviour<TPSCamera> {};

}  // namespace gameplay
