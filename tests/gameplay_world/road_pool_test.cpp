// The endless road: templates measured by their asphalt, copies laid end to
// end, pieces more than two of their lengths behind the camera moved ahead
// by their length times the pool's size, from the first frame on.

#include <gtest/gtest.h>

#include "gameplay/world/vx_road_pooling.h"
#include "gameplay_world/world_fixture.h"

namespace world_test {
namespace {

class RoadPool : public WorldFixture {
  protected:
    // Fills in the component while its object is inactive, because activating it lays the road
    // from these fields. The tests read the finished layout straight after this returns, without a
    // step.
    gameplay::VX_RoadPooling& roadPool(const std::vector<engine::SceneObject*>& templates,
                                       int copies) {
        engine::SceneObject& object = make("Road Pool");
        object.setActive(false);
        auto& pool = object.addComponent<gameplay::VX_RoadPooling>();
        for (engine::SceneObject* piece : templates)
            pool.roadObjects.push_back({piece});
        pool.roadAmountInPool = copies;
        pool.asphaltLayer = roadMask();
        object.setActive(true);
        return pool;
    }
    // Lists positions in pool order, not sorted along the road: a recycled piece keeps its index
    // and only its number changes.
    std::vector<float> zs(const gameplay::VX_RoadPooling& pool) const {
        std::vector<float> all;
        for (const auto& road : pool.roads())
            all.push_back(road->transform().position().z);
        return all;
    }
    void cameraAt(float z) { camera_->transform().setPosition({0.0f, 2.0f, z}); }

    // Created with the fixture, so it exists before any pool is built. Recycling is driven by
    // moving it with cameraAt().
    engine::SceneObject* camera_ = &reference(-1000.0f);
};

TEST_F(RoadPool, LaysOneTemplateEndToEndAndRecyclesAPieceJustBeyondTwoLengths) {
    engine::SceneObject& piece = roadTemplate("Piece", 50.0f, 20.0f);
    auto* baked =
        piece.transform().find("Scenery")->sceneObject().getComponent<engine::MeshRenderer>();
    // Set before the pool is built, since the copies take their lighting from the template at that
    // moment.
    baked->setLightmapIndex(2);
    baked->setLightmapScaleOffset({0.5f, 0.5f, 0.25f, 0.0f});
    auto& pool = roadPool({&piece}, 10);
    EXPECT_EQ(pool.roadLength(), std::vector<float>{50.0f}) << "the asphalt, not the scenery";
    std::vector<float> expected;
    for (int i = 0; i < 10; ++i)
        expected.push_back(20.0f + 50.0f * static_cast<float>(i));
    // The row starts at the template's own z: 20, 70, 120 and so on up to 470.
    EXPECT_EQ(zs(pool), expected);
    EXPECT_EQ(pool.roads()[0]->transform().position().x, 3.0f) << "the first keeps its x";
    for (std::size_t i = 1; i < 10; ++i)
        EXPECT_EQ(pool.roads()[i]->transform().position().x, 0.0f);
    EXPECT_FALSE(piece.activeSelf()) << "the template is hidden";
    // The pieces are moved during play, so they must not be marked static.
    EXPECT_FALSE(pool.roads()[0]->isStatic());
    const auto* copied = pool.roads()[9]
                             ->transform()
                             .find("Scenery")
                             ->sceneObject()
                             .getComponent<engine::MeshRenderer>();
    EXPECT_EQ(copied->lightmapIndex(), 2) << "the template's baked lighting";
    EXPECT_EQ(copied->lightmapScaleOffset(), engine::Vec4(0.5f, 0.5f, 0.25f, 0.0f));
    EXPECT_EQ(engine.findObject("All Roads"), pool.roads()[0]->parent());

    // No gameplay controller here: the road recycles whether or not a run started.
    cameraAt(20.0f + 100.0f);
    step();
    EXPECT_EQ(zs(pool), expected) << "exactly two lengths past: it stays";
    // The limit is strict: two lengths of 50 m past z = 20 is 120, where the piece stayed, and one
    // centimetre more moves it.
    cameraAt(20.0f + 100.01f);
    step();
    // Ten pieces of 50 m make a jump of 500 m, from 20 to 520, directly after the last piece at
    // 470. The recycled piece also loses the x of 3 that it started with.
    expected[0] = 20.0f + 500.0f;
    EXPECT_EQ(zs(pool), expected);
    EXPECT_EQ(pool.roads()[0]->transform().position().x, 0.0f);
}

TEST_F(RoadPool, LaysTemplatesOfDifferentLengthsInTurnAndMovesEachByItsOwnLength) {
    engine::SceneObject& a = roadTemplate("A", 40.0f, 0.0f);
    engine::SceneObject& b = roadTemplate("B", 60.0f, 500.0f);
    auto& pool = roadPool({&a, &b}, 2);
    // Each piece starts where the one before it ends: 0, then 0 + 40, 40 + 60 and 100 + 40. B's
    // own z of 500 plays no part.
    EXPECT_EQ(zs(pool), (std::vector<float>{0.0f, 40.0f, 100.0f, 140.0f}));
    EXPECT_EQ(pool.roads()[1]->name(), "B(Clone)");
    EXPECT_EQ(pool.roads()[2]->name(), "A(Clone)");
    cameraAt(1000.0f);
    step();
    // With four pieces in the pool A moves by 4 * 40 = 160 and B by 4 * 60 = 240, so 0, 40, 100
    // and 140 become 160, 280, 260 and 380. All are still far behind the camera, yet none moves
    // twice.
    EXPECT_EQ(zs(pool), (std::vector<float>{160.0f, 280.0f, 260.0f, 380.0f}))
        << "at most one move a frame";
}

TEST_F(RoadPool, WithNoCopiesLaysNothingAndStillHidesTheTemplates) {
    engine::SceneObject& piece = roadTemplate("Piece", 50.0f, 0.0f);
    auto& pool = roadPool({&piece}, 0);
    EXPECT_TRUE(pool.roads().empty());
    EXPECT_FALSE(piece.activeSelf());
    // The camera is far beyond any limit, so the recycling step has to cope with an empty pool.
    cameraAt(10000.0f);
    step();
    EXPECT_TRUE(pool.roads().empty());
}

}  // namespace
}  // namespace world_test
