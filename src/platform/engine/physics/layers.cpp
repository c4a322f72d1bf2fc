/*
 * Keeps one table of layer names for the process and turns names into layer numbers and bit masks.
 * Lookups scan the table from layer 0 up, and an empty entry means the layer has no name. Writes
 * go through a uniqueness check, so a name leads to one layer at most.
 */
#include "platform/engine/physics/layers.h"

#include <array>
#include <stdexcept>

#include "platform/engine/engine.h"

namespace engine {

namespace {
struct LayerNames {
    std::array<std::string, kLayerCount> table = {"Default", "TransparentFX", "Ignore Raycast",
                                                  "",        "Water",         "UI"};
};

std::array<std::string, kLayerCount>& names() {
    return service<LayerNames>().table;
}

void checkLayer(int layer) {
    if (layer < 0 || layer >= kLayerCount) {
        throw std::out_of_range("physics layer " + std::to_string(layer) + " is not in 0..31");
    }
}
}  // namespace

LayerMask layerBit(int layer) {
    checkLayer(layer);
    return 1u << layer;
}

void Layers::setName(int layer, std::string name) {
    checkLayer(layer);
    if (name.empty())
        throw std::invalid_argument("a physics layer name cannot be empty");
    // Looked up before the write, so a refused name leaves the table as it was. Giving a layer the
    // name it already has passes.
    const int owner = nameToLayer(name);
    if (owner >= 0 && owner != layer) {
        throw std::invalid_argument("physics layer name '" + name + "' is already layer " +
                                    std::to_string(owner));
    }
    names()[static_cast<std::size_t>(layer)] = std::move(name);
}

int Layers::nameToLayer(std::string_view name) {
    // Without this an empty name would match the first unnamed layer, such as 3 at the start.
    if (name.empty())
        return -1;
    for (int layer = 0; layer < kLayerCount; ++layer) {
        if (names()[static_cast<std::size_t>(layer)] == name)
            return layer;
    }
    return -1;
}

std::string Layers::layerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount)
        return {};
    return names()[static_cast<std::size_t>(layer)];
}

LayerMask Layers::mask(std::initializer_list<std::string_view> layerNames) {
    LayerMask mask = 0;
    for (std::string_view name : layerNames) {
        const int layer = nameToLayer(name);
        if (layer < 0) {
            throw std::invalid_argument("no physics layer is named '" + std::string(name) + "'");
        }
        // The layer came from the table, so the shift stays within 0..31. "Water" and "UI" give
        // 0x10 | 0x20 = 0x30.
        mask |= 1u << layer;
    }
    return mask;
}

}  // namespace engine
