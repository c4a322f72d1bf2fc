#pragma once
// Physics layers: every scene object is on one of 32 layers. Layers have
// names (the defaults below, the rest given by the game's content), and ray
// tests pick the layers they hit by a 32-bit mask.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

using LayerMask = std::uint32_t;

constexpr int kLayerCount = 32;
constexpr LayerMask kAllLayers = 0xffffffffu;
constexpr int kIgnoreRaycastLayer = 2;
// What a ray test hits when no mask is given: everything but "Ignore Raycast".
constexpr LayerMask kDefaultRaycastLayers = kAllLayers & ~(1u << kIgnoreRaycastLayer);

// The one-bit mask of a layer; throws std::out_of_range outside 0..31.
LayerMask layerBit(int layer);

// The process-wide layer names. Layers 0 "Default", 1 "TransparentFX",
// 2 "Ignore Raycast", 4 "Water" and 5 "UI" are named from the start.
class Layers {
  public:
    // Names a layer; a name may be used by one layer only. Throws
    // std::out_of_range for a layer outside 0..31 and std::invalid_argument for
    // an empty name or one that another layer already has.
    static void setName(int layer, std::string name);
    // -1 when no layer has that name.
    static int nameToLayer(std::string_view name);
    // Empty for an unnamed layer or one outside 0..31.
    static std::string layerToName(int layer);
    // The mask of the named layers; throws std::invalid_argument naming the
    // first name no layer has.
    static LayerMask mask(std::initializer_list<std::string_view> names);
};

}  // namespace engine
