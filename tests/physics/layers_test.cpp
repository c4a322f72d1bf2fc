// Layer names and masks.

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/engine/physics/layers.h"

namespace {

// Checks the table of layer names in both directions, name to number and number to name, and the
// bit masks built from it. Each test creates an engine first, because the names live there.
TEST(Layers, DefaultsNamesAndMasks) {
    engine::Engine engine;  // the layer names are the engine's
    EXPECT_EQ(engine::Layers::nameToLayer("Default"), 0);
    EXPECT_EQ(engine::Layers::nameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(engine::Layers::nameToLayer("Water"), 4);
    EXPECT_EQ(engine::Layers::layerToName(5), "UI");
    EXPECT_EQ(engine::Layers::nameToLayer("Nowhere"), -1);
    // Layers run from 0 to 31; a lookup past the end gives an empty name, while setName throws for
    // the same number.
    EXPECT_EQ(engine::Layers::layerToName(32), "");

    engine::Layers::setName(12, "TrafficCarVolume");
    EXPECT_EQ(engine::Layers::nameToLayer("TrafficCarVolume"), 12);
    // Bits 12 and 4 together: 4096 + 16 = 4112.
    EXPECT_EQ(engine::Layers::mask({"TrafficCarVolume", "Water"}), (1u << 12) | (1u << 4));
    EXPECT_EQ(engine::layerBit(31), 0x80000000u);
}

TEST(Layers, BadNamesAndLayersAreErrors) {
    engine::Engine engine;  // the layer names are the engine's
    // One unknown name fails the whole mask, although "Water" is known.
    EXPECT_THROW(engine::Layers::mask({"Water", "Nowhere"}), std::invalid_argument);
    EXPECT_THROW(engine::Layers::setName(32, "Far"), std::out_of_range);
    // "Water" already belongs to layer 4, and a name may stand for one layer only.
    EXPECT_THROW(engine::Layers::setName(13, "Water"), std::invalid_argument);
    EXPECT_THROW(engine::Layers::setName(13, ""), std::invalid_argument);
    EXPECT_THROW(engine::layerBit(-1), std::out_of_range);
}

}  // namespace
