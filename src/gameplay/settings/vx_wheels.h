#pragma once
// The wheel catalog, in garage order. The stored per-car wheel index is an
// index into `wheels`.

#include <cstdint>
#include <vector>

#include "gameplay/settings/named_refs.h"

namespace engine {
class Resources;
}

namespace gameplay {

// One wheel set.
struct Wheels {
    // Its mesh replaces the meshes of a car's wheel models.
    TemplateRef wheel;
    // Available without purchase.
    bool unlocked = false;
    std::int32_t price = 0;
};

class VX_Wheels {
  public:
    static constexpr const char* kResourcePath = "VX_Assets/VX_Wheels";

    // Loaded on first use; throws engine::ResourceError while the record is
    // missing or malformed.
    static const VX_Wheels& Instance();
    static VX_Wheels load(const engine::Resources& resources);

    // Never empty once loaded.
    std::vector<Wheels> wheels;
};

}  // namespace gameplay
