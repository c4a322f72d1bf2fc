#include "content/car_looks.h"

#include <glm/gtc/matrix_transform.hpp>

#include "content/palette.h"
#include "content/tapered_box.h"

namespace content {

glm::mat4 placedAt(glm::vec3 at) {
    return glm::translate(glm::mat4(1.0f), at);
}

glm::mat4 placedAt(glm::vec3 at, glm::vec3 scale) {
    return glm::scale(placedAt(at), scale);
}

LookMaterials lookMaterials(glm::vec4 paint, glm::vec4 accent, glm::vec4 rim) {
    static const auto glass = glassMaterial();
    static const auto trim = litMaterial("Trim", glm::vec4(0.07f, 0.07f, 0.08f, 1.0f), 12.0f);
    static const auto head = glowMaterial("Head Lens", glm::vec4(0.95f, 0.95f, 0.85f, 1.0f));
    static const auto tail = glowMaterial("Tail Lens", glm::vec4(0.75f, 0.04f, 0.03f, 1.0f));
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

void addCarBody(engine::MeshBuilder& builder, const BodyStyle& s, const LookMaterials& m) {
    const glm::vec3 b = s.body;
    const float bodyMid = s.clearance + b.y * 0.5f;
    const float top = s.clearance + b.y;
    put(builder, *engine::makeBevelledBox(b, s.bevel), placedAt({0.0f, bodyMid, 0.0f}), m.paint);

    // Cabin glass, and the roof over it a little narrower than its top.
    const float cabinWidth = b.x - s.cabinInset;
    const float topLength = s.cabinLength - s.frontRake - s.rearRake;
    const float topShift = (s.rearRake - s.frontRake) * 0.5f;
    put(builder,
        *makeTaperedBox({cabinWidth, s.cabinLength}, {cabinWidth - 0.16f, topLength}, s.cabinHeight,
                        topShift),
        placedAt({0.0f, top + s.cabinHeight * 0.5f, s.cabinZ}), m.glass);
    put(builder, *engine::makeBevelledBox({cabinWidth - 0.12f, 0.07f, topLength + 0.08f}, 0.03f),
        placedAt({0.0f, top + s.cabinHeight, s.cabinZ + topShift}), m.paint);

    // Bumpers and sills.
    const auto bumper = engine::makeBevelledBox({b.x + 0.04f, 0.2f, 0.18f}, 0.05f);
    put(builder, *bumper, placedAt({0.0f, s.clearance + 0.1f, b.z * 0.5f}), m.trim);
    put(builder, *bumper, placedAt({0.0f, s.clearance + 0.1f, -b.z * 0.5f}), m.trim);
    put(builder, *engine::makeBox({b.x + 0.02f, 0.08f, b.z * 0.6f}),
        placedAt({0.0f, s.clearance + 0.04f, 0.0f}), m.trim);
    // Grille.
    put(builder, *engine::makeBox({b.x * 0.45f, b.y * 0.3f, 0.04f}),
        placedAt({0.0f, bodyMid - b.y * 0.05f, b.z * 0.5f + 0.01f}), m.trim);

    // Lamp lenses.
    const float lampY = s.clearance + b.y * 0.68f;
    const float lampX = b.x * 0.5f - 0.28f;
    const auto head = engine::makeBox({0.36f, 0.11f, 0.05f});
    const auto tail = engine::makeBox({0.34f, 0.12f, 0.05f});
    for (float x : {-lampX, lampX}) {
        put(builder, *head, placedAt({x, lampY, b.z * 0.5f + 0.005f}), m.headLens);
        put(builder, *tail, placedAt({x, lampY, -b.z * 0.5f - 0.005f}), m.tailLens);
    }

    if (s.stripe) {
        const auto stripe = engine::makeBox({0.32f, 0.02f, b.z * 0.98f});
        put(builder, *stripe, placedAt({0.0f, top + 0.005f, 0.0f}), m.accent);
    }
    if (s.spoilerHeight > 0.0f) {
        const float tailZ = -b.z * 0.5f + 0.2f;
        put(builder, *engine::makeBevelledBox({b.x - 0.1f, 0.05f, 0.34f}, 0.02f),
            placedAt({0.0f, top + s.spoilerHeight, tailZ}), m.accent);
        const auto strut = engine::makeBox({0.06f, s.spoilerHeight, 0.12f});
        for (float x : {-b.x * 0.3f, b.x * 0.3f})
            put(builder, *strut, placedAt({x, top + s.spoilerHeight * 0.5f, tailZ}), m.trim);
    }
    if (s.openBed) {
        // Side walls and tailgate of the bed behind the cabin.
        const float bedStart = s.cabinZ - s.cabinLength * 0.5f - 0.05f;
        const float bedEnd = -b.z * 0.5f + 0.05f;
        const float bedLength = bedStart - bedEnd;
        const float bedMid = (bedStart + bedEnd) * 0.5f;
        const auto wall = engine::makeBox({0.08f, 0.32f, bedLength});
        for (float x : {-b.x * 0.5f + 0.06f, b.x * 0.5f - 0.06f})
            put(builder, *wall, placedAt({x, top + 0.16f, bedMid}), m.paint);
        put(builder, *engine::makeBox({b.x - 0.1f, 0.32f, 0.08f}),
            placedAt({0.0f, top + 0.16f, bedEnd + 0.04f}), m.paint);
        put(builder, *engine::makeBox({b.x - 0.2f, 0.02f, bedLength - 0.1f}),
            placedAt({0.0f, top + 0.01f, bedMid}), m.trim);
    }
}

std::vector<engine::MeshBuilder::Part> wheelParts(const BodyStyle& s, const LookMaterials& m) {
    engine::MeshBuilder builder;
    const glm::mat4 axleAlongX =
        glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(0.0f, 0.0f, 1.0f));
    put(builder, *engine::makeCylinder(s.wheelRadius, s.wheelWidth, 12), axleAlongX, m.trim);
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
    const auto bar = engine::makeBox({width + 0.04f, radius * 0.18f, radius * 1.2f});
    for (float x : {-halfTrack, halfTrack}) {
        put(builder, *tyre, placedAt({x, 0.0f, 0.0f}) * axleAlongX, m.trim);
        put(builder, *rim, placedAt({x, 0.0f, 0.0f}) * axleAlongX, m.rim);
        put(builder, *bar, placedAt({x, 0.0f, 0.0f}), m.trim);
    }
    return builder.build("Axle").front();
}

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
