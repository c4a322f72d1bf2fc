#pragma once
// The effect templates the settings records and the run look up by name:
// the near-miss label, the explosion, the attachable siren and the tail-light
// trail.

namespace content {

inline constexpr const char* kNearMissLabel = "VX_Near Miss";

// Registers them in the running engine's template registry; the settings
// record must be loaded.
void registerEffectTemplates();

}  // namespace content
