/*
 * Builds the meshes of a road piece once, in the constructor, and assembles scene objects from
 * them on request. Small shapes are gathered by a writer into one mesh per part, coloured through
 * a shared palette, then given a second set of coordinates for the baked lamp light. The template
 * method hangs those shared meshes, the lamp lights and the colliders under a new root object. The
 * lamp table feeds the poles, the baked pools and the live lights, so moving a lamp there moves
 * all three together.
 */
#include "content/road_pieces.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "content/car_looks.h"
#include "content/highway_layout.h"
#include "content/tapered_box.h"
#include "gameplay/settings/game_layers.h"
#include "platform/engine/physics/flat_strip.h"
#include "platform/engine/render.h"

namespace content {

namespace {

constexpr float kHalf = kPieceLength * 0.5f;

using Colours = RoadColours;

// Street lamps along a piece: the lamp head's place (over the outer lane),
// alternating sides. Poles, light pools and lamp lights all use it.
struct LampSpot {
    float side;
    float z;
};
// The spacing is an even 25 m, across the joint between pieces too, when `kHalf` is 50: the lamps
// then stand at -40, -15, 10 and 35, and the next piece's first one at 60, on the opposite side
// from the last.
constexpr LampSpot kLampSpots[] = {
    {1.0f, -kHalf + 10.0f}, {-1.0f, -kHalf + 35.0f}, {1.0f, 10.0f}, {-1.0f, 35.0f}};
constexpr float kPoleX = kRoadHalfWidth + 1.2f;
constexpr float kLampHeadX = kPoleX - 2.0f;
// The lamp box is centred at 8.9 and 0.12 high, so this height lies at its underside.
constexpr float kLampHeadY = 8.85f;

// The light map spans the piece and the verges on both sides.
constexpr float kLightmapHalfWidth = kRoadHalfWidth + 24.0f;
constexpr int kLightmapWidth = 64;
constexpr int kLightmapLength = 128;
// Texels of the light map may reach this brightness.
constexpr float kLightmapRange = 3.0f;

// Maps x from one edge of the lit width to the other onto 0 to 1, and z from end to end likewise;
// the road's middle line lands on 0.5. `makeLightPools` inverts this formula, so the two must
// change together. Fields and hills further out fall outside 0 to 1 and depend on the texture's
// clamping.
glm::vec2 lightmapUv(glm::vec3 local) {
    return {(local.x + kLightmapHalfWidth) / (2.0f * kLightmapHalfWidth),
            (local.z + kHalf) / kPieceLength};
}

// Collects shapes under a single material, with each colour turned into a palette coordinate, so
// that a whole part comes out as one mesh. `build` takes the first mesh the builder returns, so at
// least one shape has to be added before it.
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
    // Held by reference: the palette must outlive the writer.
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
    // Solid edge lines, dashed lines between the lanes (3 m dash, 9 m gap),
    // painted flat on the asphalt.
    const auto edge = engine::makePlane({0.18f, kPieceLength});
    // Raised by 1 cm, as paint in the asphalt's own plane would flicker against it.
    for (float side : {-1.0f, 1.0f})
        w.add(*edge, {side * (lanes * 0.5f + 0.1f), 0.01f, 0.0f}, c.line);
    const auto dash = engine::makePlane({0.14f, 3.0f});
    // Starts at 1 because only the boundaries between lanes are dashed; the outer two have the
    // solid lines.
    for (int lane = 1; lane < kLaneCount; ++lane) {
        const float x = -lanes * 0.5f + static_cast<float>(lane) * kLaneWidth;
        // The centre of the first dash is half its length in, so the paint begins flush with the
        // end of the piece.
        for (float z = -kHalf + 1.5f; z < kHalf; z += 12.0f)
            w.add(*dash, {x, 0.01f, z}, c.line);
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
    for (const LampSpot& spot : kLampSpots) {
        w.add(*pole, {spot.side * kPoleX, 4.5f, spot.z}, c.post);
        // The 2.2 m arm runs from 0.1 m outside the pole's centre to 2.1 m inside it, which covers
        // both the pole's top and the lamp head 2 m in.
        w.add(*arm, {spot.side * (kPoleX - 1.0f), 8.95f, spot.z}, c.post);
        w.add(*lamp, {spot.side * kLampHeadX, 8.9f, spot.z}, c.lampHead);
    }
}

// The numbers are drawn from `scatter` in a fixed order, so adding, removing or swapping a draw
// changes the scenery that follows it in the same variant.
void addCountryside(PieceWriter& w, const Colours& c, engine::Random& scatter) {
    const auto verge = engine::makePlane({50.0f, kPieceLength});
    for (float side : {-1.0f, 1.0f})
        w.add(*verge, {side * (kRoadHalfWidth + 25.0f), -0.03f, 0.0f}, c.verge);
    // The verge ends 50 m beyond the road's edge, where the field begins (300 less half of 500).
    // Each strip lies 3 cm lower than the one before it.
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
        // Heights scale with the tree so that its parts stay joined: at size 1.5 the trunk's
        // centre is at 1.2 and its top at 2.4, where the lower crown begins.
        w.add(*trunk, placedAt({x, 0.8f * size, z}, glm::vec3(size)), c.trunk);
        w.add(*crownLow, placedAt({x, (1.6f + 1.5f) * size, z}, glm::vec3(size)), leaves);
        // Half of the upper crown's 2.8 would be 1.4; using 1.2 sinks it 0.2 into the lower crown,
        // so no gap shows.
        w.add(*crownHigh, placedAt({x, (1.6f + 3.0f + 1.2f) * size, z}, glm::vec3(size)), leaves);
    }
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * scatter.range(170.0f, 320.0f);
        const float height = scatter.range(25.0f, 75.0f);
        const float width = scatter.range(90.0f, 160.0f);
        // The base is 1.6 pieces long, so hills run into those of the neighbouring pieces and hide
        // the joints.
        const auto hill =
            makeTaperedBox({width, kPieceLength * 1.6f}, {width * 0.25f, kPieceLength * 0.5f},
                           height, scatter.range(-20.0f, 20.0f));
        // Sinks the base to -0.1, just under the field at -0.06, so that the hill's foot doesn't
        // hover.
        w.add(*hill, {x, height * 0.5f - 0.1f, scatter.range(-10.0f, 10.0f)},
              height > 55.0f ? c.rock : c.hill);
    }
}

// The name has to be one that `gameLayerIndex` knows, since its result is dereferenced straight
// away.
int layerOf(const char* name) {
    return *gameplay::gameLayerIndex(name);
}

// Copies the parent's layer at the time of the call, so the parent's layer must be set first.
void addBox(engine::SceneObject& parent, const char* name, glm::vec3 at, glm::vec3 size) {
    engine::SceneObject& object = parent.scene()->createObject(name, &parent.transform());
    object.setLayer(parent.layer());
    object.transform().setLocalPosition(at);
    object.addComponent<engine::BoxCollider>().setSize(size);
}

// A drawn part of a piece. Only the carriageway takes the cars' shadows and
// headlight beams, so that they redraw a few triangles, not the scenery.
void addLook(engine::SceneObject& parent, const char* name, const char* layer,
             const std::shared_ptr<engine::Mesh>& mesh,
             const std::shared_ptr<engine::Material>& material, bool lightPools) {
    engine::SceneObject& look = parent.scene()->createObject(name, &parent.transform());
    look.setLayer(layerOf(layer));
    look.addComponent<engine::MeshFilter>().setMesh(mesh);
    auto& renderer = look.addComponent<engine::MeshRenderer>();
    renderer.setSharedMaterial(material);
    // The view makes this a comparison of characters; two plain `const char*` would compare
    // addresses.
    renderer.setReceiveProjectors(std::string_view(layer) == "Road");
    if (lightPools)
        renderer.setLightmapIndex(0);
}

// Planar coordinates over the piece for its baked light.
std::shared_ptr<engine::Mesh> withLightmapUvs(std::shared_ptr<engine::Mesh> mesh) {
    std::vector<glm::vec2> uv2s;
    uv2s.reserve(mesh->positions().size());
    for (const glm::vec3& p : mesh->positions())
        uv2s.push_back(lightmapUv(p));
    mesh->setUv2s(std::move(uv2s));
    return mesh;
}

void addLampLights(engine::SceneObject& piece) {
    // The road has its pools baked in; the lamps light what drives past.
    const std::uint32_t notRoad = ~engine::layerBit(layerOf("Road"));
    for (const LampSpot& spot : kLampSpots) {
        engine::SceneObject& lamp = piece.scene()->createObject("Street Lamp", &piece.transform());
        lamp.setLayer(layerOf("Scenery"));
        lamp.transform().setLocalPosition({spot.side * kLampHeadX, kLampHeadY, spot.z});
        auto& light = lamp.addComponent<engine::Light>();
        light.setType(engine::LightType::Point);
        light.setColour({1.0f, 0.8f, 0.55f, 1.0f});
        light.setIntensity(1.1f);
        // From 8.85 m up, a 16 m range reaches the ground out to about 13 m from the point below
        // the lamp.
        light.setRange(16.0f);
        light.setCullingMask(notRoad);
        light.setGlowSize(3.0f);
    }
}

}  // namespace

std::shared_ptr<engine::Texture2D> makeLightPools(const RoadLook& look) {
    auto map = std::make_shared<engine::Texture2D>(kLightmapWidth, kLightmapLength,
                                                   glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    // Coordinates beyond the map take its edge texels. With repeat wrapping, the far fields and
    // hills would show copies of the pools.
    map->setWrap(engine::TextureWrap::Clamp);
    constexpr float kPoolRadius = 11.0f;
    // The outermost columns stay dark for what lies beyond the verges.
    for (int row = 0; row < kLightmapLength; ++row) {
        for (int column = 1; column < kLightmapWidth - 1; ++column) {
            const float u = (static_cast<float>(column) + 0.5f) / kLightmapWidth;
            const float v = (static_cast<float>(row) + 0.5f) / kLightmapLength;
            // Turns the texel's centre back into a place on the piece, the reverse of
            // `lightmapUv`.
            const glm::vec2 at((u * 2.0f - 1.0f) * kLightmapHalfWidth, v * kPieceLength - kHalf);
            float light = 0.0f;
            // Neighbouring pieces' lamps reach over the ends.
            for (float shift : {-kPieceLength, 0.0f, kPieceLength}) {
                // The first lamp stands 10 m from its end of the piece and a pool's radius is 11
                // m, so its last metre falls on the previous piece. Without the shifted copies the
                // light would break off at the joint.
                for (const LampSpot& spot : kLampSpots) {
                    // The pool lies a little inside the lamp head, below its glass.
                    const glm::vec2 centre(spot.side * (kLampHeadX - 1.0f), spot.z + shift);
                    const float d = glm::length(at - centre) / kPoolRadius;
                    // Fades smoothly to nothing at the rim: halfway out, d is 0.5 and the light
                    // 0.75 squared, about 0.56. The `max` keeps places beyond the rim from turning
                    // bright again once squared.
                    const float falloff = std::max(0.0f, 1.0f - d * d);
                    light += falloff * falloff;
                }
            }
            // Stored as a fraction of the range, to be multiplied back by `lightPoolScale`: a
            // brightness of 1.5 is kept as 0.5, and anything above 3 is cut to 1.
            const glm::vec3 texel =
                glm::vec3(look.lampColour) * light * look.lampPool / kLightmapRange;
            map->setPixel(column, row, glm::vec4(glm::min(texel, glm::vec3(1.0f)), 1.0f));
        }
    }
    return map;
}

float lightPoolScale() {
    return kLightmapRange;
}

// `palette_` is declared before `material_` and so is initialised first, which `paletteMaterial`
// relies on; keep that order in the class.
RoadPieces::RoadPieces(const RoadLook& look)
    : look_(look),
      material_(paletteMaterial("Road", engine::ShaderKind::Lit, palette_, look.gloss)),
      // The wheels drive on the carriageway and 1 m either side, in 10 m cells.
      surface_(engine::makeFlatStrip(2.0f * (kRoadHalfWidth + 1.0f), kPieceLength, 10)) {
    if (look.gloss > 0.0f)
        material_->setColour("_SpecColor", look.glossColour);
    // A null map is what later tells `addTemplate` to leave the light map index unset.
    if (look.lampsLit)
        lightPools_ = makeLightPools(look);
    const Colours& colours = look.colours;
    PieceWriter asphalt(palette_, material_);
    addCarriageway(asphalt, colours);
    asphalt_ = withLightmapUvs(asphalt.build("Asphalt"));
    // Only the scenery differs between variants; the asphalt, gantry and driving surface are made
    // once and shared.
    for (int variant = 0; variant < kVariants; ++variant) {
        PieceWriter writer(palette_, material_);
        // Its own seed per variant, so that the scenery is the same every run.
        engine::Random scatter(static_cast<std::uint32_t>(variant) + 7u);
        addRails(writer, colours);
        addLightPoles(writer, colours);
        addCountryside(writer, colours, scatter);
        scenery_.push_back(withLightmapUvs(writer.build("Scenery")));
    }
    // A green sign board over the road on two legs.
    PieceWriter gantry(palette_, material_);
    const auto leg = engine::makeBox({0.35f, 7.0f, 0.35f});
    for (float side : {-1.0f, 1.0f})
        gantry.add(*leg, {side * (kRoadHalfWidth + 0.9f), 3.5f, 0.0f}, colours.post);
    // Reaches 1.1 m past the road's edge on each side, just over the outer faces of the legs.
    gantry.add(*engine::makeBox({2.0f * kRoadHalfWidth + 2.2f, 0.4f, 0.4f}), {0.0f, 6.8f, 0.0f},
               colours.post);
    gantry.add(*engine::makeBox({7.0f, 2.2f, 0.12f}), {-3.2f, 5.6f, -0.1f}, colours.sign);
    // The board's face towards -z is at -0.16; the 0.02 thick strips centred at -0.17 lie right on
    // it.
    gantry.add(*engine::makeBox({6.6f, 0.08f, 0.02f}), {-3.2f, 6.4f, -0.17f}, colours.line);
    gantry.add(*engine::makeBox({4.0f, 0.3f, 0.02f}), {-4.2f, 5.5f, -0.17f}, colours.line);
    gantry.add(*engine::makeBox({0.3f, 1.0f, 0.02f}), {-0.6f, 5.4f, -0.17f}, colours.line);
    gantry_ = withLightmapUvs(gantry.build("Gantry"));
}

engine::SceneObject& RoadPieces::addTemplate(engine::Scene& scene, int variant, float z) const {
    engine::SceneObject& piece = scene.createObject("Road Piece " + std::to_string(variant + 1));
    // Set before the rails are added, as `addBox` copies this layer to them.
    piece.setLayer(layerOf("Road"));
    piece.setStatic(true);
    piece.transform().setPosition({0.0f, 0.0f, z});
    // The asphalt comes first: the road pool measures a piece by it.
    const bool pools = lightPools_ != nullptr;
    addLook(piece, "Asphalt", "Road", asphalt_, material_, pools);
    addLook(piece, "Scenery", "Scenery", scenery_[static_cast<std::size_t>(variant % kVariants)],
            material_, pools);
    // Variants count from 0 and names from 1, so the gantry stands on "Road Piece 3".
    if (variant == 2)
        addLook(piece, "Gantry", "Scenery", gantry_, material_, pools);
    if (look_.lampsLit)
        addLampLights(piece);
    piece.addComponent<engine::MeshCollider>().setMesh(surface_);
    for (float side : {-1.0f, 1.0f}) {
        // The box spans 0.15 to 0.45 m beyond the road's edge and so encloses both the beam and
        // the posts.
        addBox(piece, side < 0.0f ? "Rail L" : "Rail R",
               {side * (kRoadHalfWidth + 0.3f), 0.6f, 0.0f}, {0.3f, 1.2f, kPieceLength});
    }
    return piece;
}

}  // namespace content
