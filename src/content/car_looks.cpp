/*
 * Supplies the materials, wheels and drawn objects of a car's look. A LookMaterials comes from
 * lookMaterials for the player's cars or from trafficLook for traffic; the wheel builders put
 * shapes into a MeshBuilder with its surfaces, and attachParts turns the built parts into child
 * objects. Materials held in function statics are made on the first call and shared by later ones.
 */
#include "content/car_looks.h"

#include <glm/gtc/matrix_transform.hpp>

#include "content/palette.h"

namespace content {

glm::mat4 placedAt(glm::vec3 at) {
    return glm::translate(glm::mat4(1.0f), at);
}

glm::mat4 placedAt(glm::vec3 at, glm::vec3 scale) {
    // The scale applies before the move, so `at` itself is not scaled.
    return glm::scale(placedAt(at), scale);
}

LookMaterials lookMaterials(glm::vec4 paint, glm::vec4 accent, glm::vec4 rim) {
    static const auto glass = glassMaterial();
    static const auto trim = litMaterial("Trim", glm::vec4(0.07f, 0.07f, 0.08f, 1.0f), 12.0f);
    static const auto head = glowMaterial("Head Lens", glm::vec4(0.95f, 0.95f, 0.85f, 1.0f));
    static const auto tail = glowMaterial("Tail Lens", glm::vec4(0.75f, 0.04f, 0.03f, 1.0f));
    // Surfaces go in by position, in the same order as in trafficLook, so a change to the order of
    // LookMaterials has to be made in both.
    return {{paintMaterial("Paint", paint)},  {glass}, {trim},
            {litMaterial("Rim", rim, 40.0f)}, {head},  {tail},
            {paintMaterial("Accent", accent)}};
}

TrafficMaterials trafficMaterials(const Palette& palette) {
    return {paletteMaterial("Traffic Body", engine::ShaderKind::Lit, palette, 32.0f),
            paletteMaterial("Traffic Lamps", engine::ShaderKind::Unlit, palette)};
}

LookMaterials trafficLook(Palette& palette, const TrafficMaterials& materials, glm::vec4 paint,
                          glm::vec4 accent) {
    static const auto glass = glassMaterial();
    // The colour becomes a place in the palette instead of a material of its own, which lets cars
    // of different paints share two materials. The palette must be the one those materials were
    // made from.
    auto lit = [&](glm::vec4 colour) { return Surface{materials.lit, palette.uvOf(colour)}; };
    auto glow = [&](glm::vec4 colour) { return Surface{materials.glow, palette.uvOf(colour)}; };
    return {lit(paint),
            {glass},
            lit({0.07f, 0.07f, 0.08f, 1.0f}),
            lit({0.55f, 0.56f, 0.58f, 1.0f}),
            glow({0.95f, 0.95f, 0.85f, 1.0f}),
            glow({0.75f, 0.04f, 0.03f, 1.0f}),
            lit(accent)};
}

std::vector<engine::MeshBuilder::Part> wheelParts(const BodyStyle& s, const LookMaterials& m) {
    engine::MeshBuilder builder;
    const glm::mat4 axleAlongX =
        glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(0.0f, 0.0f, 1.0f));
    put(builder, *engine::makeCylinder(s.wheelRadius, s.wheelWidth, 12), axleAlongX, m.trim);
    // The rim is 0.02 wider than the tyre, so it stands out 0.01 on each face instead of lying
    // level with it and flickering.
    put(builder, *engine::makeCylinder(s.wheelRadius * 0.62f, s.wheelWidth + 0.02f, 10), axleAlongX,
        m.rim);
    return builder.build("Wheel");
}

engine::MeshBuilder::Part axleParts(float radius, float width, float halfTrack,
                                    const LookMaterials& m) {
    engine::MeshBuilder builder;
    const glm::mat4 axleAlongX =
        glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(0.0f, 0.0f, 1.0f));
    const auto tyre = engine::makeCylinder(radius, width, 10);
    const auto rim = engine::makeCylinder(radius * 0.62f, width + 0.02f, 10);
    // Wider again than the rim, so it shows on its face, and at 1.2 radii long it stays inside the
    // rim's 1.24 across.
    const auto bar = engine::makeBox({width + 0.04f, radius * 0.18f, radius * 1.2f});
    for (float x : {-halfTrack, halfTrack}) {
        put(builder, *tyre, placedAt({x, 0.0f, 0.0f}) * axleAlongX, m.trim);
        put(builder, *rim, placedAt({x, 0.0f, 0.0f}) * axleAlongX, m.rim);
        put(builder, *bar, placedAt({x, 0.0f, 0.0f}), m.trim);
    }
    // Only one part is returned, so trim and rim must share a material, as they do in trafficLook.
    // With separate materials the geometry in any further part would be lost.
    return builder.build("Axle").front();
}

// The parent must already be in a scene, as the new objects are created there. Its layer is copied
// once, at this moment.
void attachParts(engine::SceneObject& parent, const std::vector<engine::MeshBuilder::Part>& parts) {
    for (const auto& part : parts) {
        engine::SceneObject& object =
            parent.scene()->createObject(part.material->name(), &parent.transform());
        object.setLayer(parent.layer());
        object.addComponent<engine::MeshFilter>().setMesh(part.mesh);
        object.addComponent<engine::MeshRenderer>().setSharedMaterial(part.material);
    }
}

}  // namespace content
