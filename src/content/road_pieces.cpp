#include "content/road_pieces.h"

#include <cstdint>
#include <string>

#include "content/car_looks.h"
#include "content/highway_layout.h"
#include "content/tapered_box.h"
#include "gameplay/settings/game_layers.h"
#include "platform/engine/physics/flat_strip.h"
#include "platform/engine/render.h"

namespace content {

namespace {

constexpr float kHalf = kPieceLength * 0.5f;

struct Colours {
    glm::vec4 asphalt{0.2f, 0.205f, 0.22f, 1.0f};
    glm::vec4 shoulder{0.26f, 0.265f, 0.28f, 1.0f};
    glm::vec4 line{0.92f, 0.92f, 0.88f, 1.0f};
    glm::vec4 rail{0.72f, 0.74f, 0.76f, 1.0f};
    glm::vec4 post{0.45f, 0.46f, 0.48f, 1.0f};
    glm::vec4 verge{0.3f, 0.46f, 0.2f, 1.0f};
    glm::vec4 field{0.42f, 0.52f, 0.26f, 1.0f};
    glm::vec4 trunk{0.33f, 0.23f, 0.15f, 1.0f};
    glm::vec4 leaves{0.13f, 0.32f, 0.15f, 1.0f};
    glm::vec4 leavesLight{0.22f, 0.42f, 0.17f, 1.0f};
    glm::vec4 hill{0.36f, 0.46f, 0.33f, 1.0f};
    glm::vec4 rock{0.5f, 0.5f, 0.47f, 1.0f};
    glm::vec4 sign{0.05f, 0.38f, 0.2f, 1.0f};
};

class PieceWriter {
  public:
    PieceWriter(Palette& palette, std::shared_ptr<engine::Material> material)
        : palette_(palette), material_(std::move(material)) {}
    void add(const engine::Mesh& mesh, glm::vec3 at, glm::vec4 colour) {
        put(builder_, mesh, placedAt(at), {material_, palette_.uvOf(colour)});
    }
    void add(const engine::Mesh& mesh, const glm::mat4& placed, glm::vec4 colour) {
        put(builder_, mesh, placed, {material_, palette_.uvOf(colour)});
    }
    std::shared_ptr<engine::Mesh> build(const std::string& name) const {
        return builder_.build(name).front().mesh;
    }

  private:
    Palette& palette_;
    std::shared_ptr<engine::Material> material_;
    engine::MeshBuilder builder_;
};

void addCarriageway(PieceWriter& w, const Colours& c) {
    const float lanes = kLaneCount * kLaneWidth;
    w.add(*engine::makePlane({lanes, kPieceLength}), {0.0f, 0.0f, 0.0f}, c.asphalt);
    const auto shoulder = engine::makePlane({kShoulder, kPieceLength});
    for (float side : {-1.0f, 1.0f})
        w.add(*shoulder, {side * (lanes + kShoulder) * 0.5f, 0.0f, 0.0f}, c.shoulder);
    // Solid edge lines, dashed lines between the lanes (3 m dash, 9 m gap).
    const auto edge = engine::makeBox({0.18f, 0.02f, kPieceLength});
    for (float side : {-1.0f, 1.0f})
        w.add(*edge, {side * (lanes * 0.5f + 0.1f), 0.005f, 0.0f}, c.line);
    const auto dash = engine::makeBox({0.14f, 0.02f, 3.0f});
    for (int lane = 1; lane < kLaneCount; ++lane) {
        const float x = -lanes * 0.5f + static_cast<float>(lane) * kLaneWidth;
        for (float z = -kHalf + 1.5f; z < kHalf; z += 12.0f)
            w.add(*dash, {x, 0.005f, z}, c.line);
    }
}

void addRails(PieceWriter& w, const Colours& c) {
    const auto beam = engine::makeBevelledBox({0.1f, 0.34f, kPieceLength}, 0.03f);
    const auto post = engine::makeBox({0.14f, 0.8f, 0.14f});
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * (kRoadHalfWidth + 0.25f);
        w.add(*beam, {x, 0.62f, 0.0f}, c.rail);
        for (float z = -kHalf + 2.5f; z < kHalf; z += 5.0f)
            w.add(*post, {x + side * 0.1f, 0.4f, z}, c.post);
    }
}

void addLightPoles(PieceWriter& w, const Colours& c) {
    const auto pole = engine::makeCylinder(0.09f, 9.0f, 6);
    const auto arm = engine::makeBox({2.2f, 0.1f, 0.12f});
    const auto lamp = engine::makeBox({0.6f, 0.12f, 0.3f});
    const float x = kRoadHalfWidth + 1.2f;
    for (float z : {-kHalf + 10.0f, 10.0f}) {
        w.add(*pole, {x, 4.5f, z}, c.post);
        w.add(*arm, {x - 1.0f, 8.95f, z}, c.post);
        w.add(*lamp, {x - 2.0f, 8.9f, z}, c.rail);
    }
}

void addCountryside(PieceWriter& w, const Colours& c, engine::Random& scatter) {
    const auto verge = engine::makePlane({50.0f, kPieceLength});
    for (float side : {-1.0f, 1.0f})
        w.add(*verge, {side * (kRoadHalfWidth + 25.0f), -0.03f, 0.0f}, c.verge);
    const auto field = engine::makePlane({500.0f, kPieceLength});
    for (float side : {-1.0f, 1.0f})
        w.add(*field, {side * (kRoadHalfWidth + 300.0f), -0.06f, 0.0f}, c.field);

    const auto trunk = engine::makeBox({0.3f, 1.6f, 0.3f});
    const auto crownLow = makeTaperedBox({3.2f, 3.2f}, {1.4f, 1.4f}, 3.0f);
    const auto crownHigh = makeTaperedBox({2.2f, 2.2f}, {0.2f, 0.2f}, 2.8f);
    for (int i = 0; i < 12; ++i) {
        const float side = i % 2 == 0 ? -1.0f : 1.0f;
        const float x = side * scatter.range(kRoadHalfWidth + 6.0f, 70.0f);
        const float z = scatter.range(-kHalf, kHalf);
        const float size = scatter.range(0.8f, 1.5f);
        const glm::vec4 leaves = i % 3 == 0 ? c.leavesLight : c.leaves;
        w.add(*trunk, placedAt({x, 0.8f * size, z}, glm::vec3(size)), c.trunk);
        w.add(*crownLow, placedAt({x, (1.6f + 1.5f) * size, z}, glm::vec3(size)), leaves);
        w.add(*crownHigh, placedAt({x, (1.6f + 3.0f + 1.2f) * size, z}, glm::vec3(size)), leaves);
    }
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * scatter.range(170.0f, 320.0f);
        const float height = scatter.range(25.0f, 75.0f);
        const float width = scatter.range(90.0f, 160.0f);
        const auto hill =
            makeTaperedBox({width, kPieceLength * 1.6f}, {width * 0.25f, kPieceLength * 0.5f},
                           height, scatter.range(-20.0f, 20.0f));
        w.add(*hill, {x, height * 0.5f - 0.1f, scatter.range(-10.0f, 10.0f)},
              height > 55.0f ? c.rock : c.hill);
    }
}

int layerOf(const char* name) {
    return *gameplay::gameLayerIndex(name);
}

void addBox(engine::SceneObject& parent, const char* name, glm::vec3 at, glm::vec3 size) {
    engine::SceneObject& object = parent.scene()->createObject(name, &parent.transform());
    object.setLayer(parent.layer());
    object.transform().setLocalPosition(at);
    object.addComponent<engine::BoxCollider>().setSize(size);
}

void addLook(engine::SceneObject& parent, const char* name, const char* layer,
             const std::shared_ptr<engine::Mesh>& mesh,
             const std::shared_ptr<engine::Material>& material) {
    engine::SceneObject& look = parent.scene()->createObject(name, &parent.transform());
    look.setLayer(layerOf(layer));
    look.addComponent<engine::MeshFilter>().setMesh(mesh);
    look.addComponent<engine::MeshRenderer>().setSharedMaterial(material);
}

}  // namespace

RoadPieces::RoadPieces()
    : material_(paletteMaterial("Road", engine::ShaderKind::Lit, palette_)),
      // The wheels drive on the carriageway and 1 m either side, in 10 m cells.
      surface_(engine::makeFlatStrip(2.0f * (kRoadHalfWidth + 1.0f), kPieceLength, 10)) {
    const Colours colours;
    PieceWriter asphalt(palette_, material_);
    addCarriageway(asphalt, colours);
    addRails(asphalt, colours);
    addLightPoles(asphalt, colours);
    asphalt_ = asphalt.build("Asphalt");
    for (int variant = 0; variant < kVariants; ++variant) {
        PieceWriter writer(palette_, material_);
        // Its own seed per variant, so that the scenery is the same every run.
        engine::Random scatter(static_cast<std::uint32_t>(variant) + 7u);
        addCountryside(writer, colours, scatter);
        scenery_.push_back(writer.build("Scenery"));
    }
    // A green sign board over the road on two legs.
    PieceWriter gantry(palette_, material_);
    const auto leg = engine::makeBox({0.35f, 7.0f, 0.35f});
    for (float side : {-1.0f, 1.0f})
        gantry.add(*leg, {side * (kRoadHalfWidth + 0.9f), 3.5f, 0.0f}, colours.post);
    gantry.add(*engine::makeBox({2.0f * kRoadHalfWidth + 2.2f, 0.4f, 0.4f}), {0.0f, 6.8f, 0.0f},
               colours.post);
    gantry.add(*engine::makeBox({7.0f, 2.2f, 0.12f}), {-3.2f, 5.6f, -0.1f}, colours.sign);
    gantry.add(*engine::makeBox({6.6f, 0.08f, 0.02f}), {-3.2f, 6.4f, -0.17f}, colours.line);
    gantry.add(*engine::makeBox({4.0f, 0.3f, 0.02f}), {-4.2f, 5.5f, -0.17f}, colours.line);
    gantry.add(*engine::makeBox({0.3f, 1.0f, 0.02f}), {-0.6f, 5.4f, -0.17f}, colours.line);
    gantry_ = gantry.build("Gantry");
}

engine::SceneObject& RoadPieces::addTemplate(engine::Scene& scene, int variant, float z) const {
    engine::SceneObject& piece = scene.createObject("Road Piece " + std::to_string(variant + 1));
    piece.setLayer(layerOf("Road"));
    piece.setStatic(true);
    piece.transform().setPosition({0.0f, 0.0f, z});
    // The asphalt comes first: the road pool measures a piece by it.
    addLook(piece, "Asphalt", "Road", asphalt_, material_);
    addLook(piece, "Scenery", "Scenery", scenery_[static_cast<std::size_t>(variant % kVariants)],
            material_);
    if (variant == 2)
        addLook(piece, "Gantry", "Scenery", gantry_, material_);
    piece.addComponent<engine::MeshCollider>().setMesh(surface_);
    for (float side : {-1.0f, 1.0f}) {
        addBox(piece, side < 0.0f ? "Rail L" : "Rail R",
               {side * (kRoadHalfWidth + 0.3f), 0.6f, 0.0f}, {0.3f, 1.2f, kPieceLength});
    }
    return piece;
}

}  // namespace content
