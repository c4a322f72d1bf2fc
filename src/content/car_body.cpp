#include "content/car_body.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "content/body_loft.h"
#include "content/tapered_box.h"

namespace content {

namespace {

glm::mat4 at(glm::vec3 position) {
    return glm::translate(glm::mat4(1.0f), position);
}

// The figures every part is placed by.
struct Frame {
    float halfLength, halfWidth, belt;
    float cabinFront, roofFront, roofRear, cabinRear;  // z of the glasshouse's stations
    float cabinHalf, roofHalf, roof;
    float frontAxle, rearAxle;
};

Frame frameOf(const BodyStyle& s) {
    Frame f{};
    f.halfLength = s.body.z * 0.5f;
    f.halfWidth = s.body.x * 0.5f;
    f.belt = s.beltline();
    f.cabinFront = s.cabinZ + s.cabinLength * 0.5f;
    f.cabinRear = s.cabinZ - s.cabinLength * 0.5f;
    const float rakes = std::min(s.frontRake + s.rearRake, s.cabinLength - 0.1f);
    const float front = rakes * s.frontRake / std::max(s.frontRake + s.rearRake, 1e-3f);
    f.roofFront = f.cabinFront - front;
    f.roofRear = f.cabinRear + (rakes - front);
    f.cabinHalf = (s.body.x - s.cabinInset) * 0.5f;
    f.roofHalf = f.cabinHalf - 0.1f;
    f.roof = f.belt + s.cabinHeight;
    f.frontAxle = s.wheelBase * 0.5f;
    f.rearAxle = -s.wheelBase * 0.5f;
    return f;
}

// The lower body's top along its length: the bonnet curves down to the
// nose (most of the fall near it), flat under the cabin, the deck falling
// evenly to the tail.
float deckHeight(const BodyStyle& s, const Frame& f, float z) {
    if (z > f.cabinFront) {
        const float t = (z - f.cabinFront) / std::max(f.halfLength - f.cabinFront, 1e-3f);
        return f.belt - s.noseDrop * t * t;
    }
    if (z >= f.cabinRear)
        return f.belt;
    const float t = (f.cabinRear - z) / std::max(f.cabinRear + f.halfLength, 1e-3f);
    return f.belt - s.tailDrop * t;
}

float halfWidthAt(const BodyStyle& s, const Frame& f, float z) {
    float w = f.halfWidth;
    const float fromEnd = f.halfLength - std::abs(z);
    if (fromEnd < 0.3f)
        w *= 1.0f - (1.0f - s.endTaper) * (1.0f - fromEnd / 0.3f);
    const float reach = s.wheelRadius + 0.35f;
    for (float axle : {f.frontAxle, f.rearAxle})
        w += s.flare * std::max(0.0f, 1.0f - std::abs(z - axle) / reach);
    return w;
}

Section lowerSection(const BodyStyle& s, const Frame& f, float z) {
    const bool end = std::abs(z) >= f.halfLength - 1e-4f;
    Section section;
    section.z = z;
    section.bottom = s.clearance + (end ? 0.06f : 0.0f);
    section.top = deckHeight(s, f, z) - (end ? 0.03f : 0.0f);
    section.shoulder = section.top - 0.07f;
    section.halfWidth = halfWidthAt(s, f, z);
    section.topHalfWidth = section.halfWidth - 0.08f;
    section.bevel = s.bevel;
    section.crown = 0.03f;
    return section;
}

std::vector<Section> lowerSections(const BodyStyle& s, const Frame& f) {
    const float reach = s.wheelRadius + 0.35f;
    const float bonnet = f.halfLength - f.cabinFront;
    std::vector<float> zs = {f.halfLength, f.cabinFront + bonnet * 0.6f, f.cabinFront,
                             f.cabinRear,  -f.halfLength + 0.25f,        -f.halfLength};
    if (s.fineDetail) {
        // Rounder ends, a curved bonnet, the flanks flaring over the wheels.
        for (float z :
             {f.halfLength - 0.15f, f.halfLength - 0.3f, -f.halfLength + 0.15f,
              -f.halfLength + 0.3f, f.cabinFront + bonnet * 0.35f, f.cabinFront + bonnet * 0.8f})
            zs.push_back(z);
        if (s.flare > 0.0f) {
            for (float axle : {f.frontAxle, f.rearAxle})
                zs.insert(zs.end(), {axle - reach, axle, axle + reach});
        }
    } else {
        zs.push_back(f.halfLength - 0.25f);
    }
    std::sort(zs.begin(), zs.end(), std::greater<>());
    std::vector<Section> sections;
    for (float z : zs) {
        if (z > f.halfLength || z < -f.halfLength)
            continue;
        const bool end = z == f.halfLength || z == -f.halfLength;
        if (!sections.empty() && sections.back().z - z < 0.06f) {
            if (!end)
                continue;
            sections.pop_back();
        }
        sections.push_back(lowerSection(s, f, z));
    }
    return sections;
}

Section cabinSection(const Frame& f, float z, float height, float halfWidth) {
    Section section;
    section.z = z;
    section.bottom = f.belt - 0.02f;
    section.shoulder = section.bottom;
    section.top = f.belt + std::max(height, 0.015f);
    section.halfWidth = halfWidth;
    // The side windows lean in towards the roof.
    const float lean = (f.cabinHalf - f.roofHalf) * std::clamp(height / 0.5f, 0.0f, 1.0f);
    section.topHalfWidth = halfWidth - lean;
    section.crown = std::min(0.03f, height * 0.1f);
    return section;
}

// What a segment of the glasshouse is: its top glass or roof, its flanks
// side windows or pillars.
enum class Pane { Windscreen, Roof, Pillar, Rear };

bool roofTop(Pane p) {
    return p == Pane::Roof || p == Pane::Pillar;
}
bool paintedFlank(Pane p) {
    return p == Pane::Pillar || p == Pane::Rear;
}

struct Glasshouse {
    std::vector<Section> sections;
    std::vector<Pane> panes;  // one a segment
};

// The glasshouse from the windscreen's foot to the rear glass's, with a
// pillar between the doors of a four-door car.
Glasshouse glasshouseOf(const BodyStyle& s, const Frame& f) {
    Glasshouse g;
    const auto add = [&](float z, float height, Pane before) {
        g.sections.push_back(cabinSection(f, z, height, f.cabinHalf));
        if (g.sections.size() > 1)
            g.panes.push_back(before);
    };
    add(f.cabinFront, 0.0f, Pane::Windscreen);
    add(f.roofFront, s.cabinHeight, Pane::Windscreen);
    const float pillar = s.cabinZ + 0.1f;
    if (s.panelled && f.roofFront - 0.9f > f.roofRear) {
        // Side windows for the front seats, panels behind them.
        add(f.roofFront - 0.9f, s.cabinHeight, Pane::Roof);
        add(f.roofRear, s.cabinHeight, Pane::Pillar);
    } else {
        if (s.doors == 4 && pillar - 0.05f > f.roofRear && pillar + 0.05f < f.roofFront) {
            add(pillar + 0.05f, s.cabinHeight, Pane::Roof);
            add(pillar - 0.05f, s.cabinHeight, Pane::Pillar);
        }
        add(f.roofRear, s.cabinHeight, Pane::Roof);
    }
    if (s.rearBulge > 0.0f)
        add((f.roofRear + f.cabinRear) * 0.5f, s.cabinHeight * (0.5f + s.rearBulge), Pane::Rear);
    add(f.cabinRear, 0.0f, Pane::Rear);
    return g;
}

// A lamp each side at `place` (the right one's middle), `size` wide and
// tall: a lens, or two round ones side by side filling its width.
void addLampPair(engine::MeshBuilder& b, glm::vec3 place, glm::vec2 size, bool round,
                 const Surface& lens) {
    if (!round) {
        const auto box = engine::makeBox({size.x, size.y, 0.05f});
        for (float side : {-1.0f, 1.0f})
            put(b, *box, at({side * place.x, place.y, place.z}), lens);
        return;
    }
    const float r = std::min(size.y, size.x * 0.5f) * 0.5f;
    const auto disc = engine::makeCylinder(r, 0.05f, 12);
    const glm::mat4 facing =
        glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(1.0f, 0.0f, 0.0f));
    for (float side : {-1.0f, 1.0f}) {
        for (float pair : {-1.0f, 1.0f}) {
            const float x = side * place.x + pair * size.x * 0.25f;
            put(b, *disc, at({x, place.y, place.z}) * facing, lens);
        }
    }
}

void addLamps(engine::MeshBuilder& b, const BodyStyle& s, const Frame& f, const LookMaterials& m) {
    const LampPlaces lamps = lampPlaces(s);
    addLampPair(b, lamps.head, s.headLamp, s.roundLamps, m.headLens);
    addLampPair(b, lamps.tail, s.tailLamp, s.roundTails, m.tailLens);
    if (s.tailBar) {
        put(b, *engine::makeBox({lamps.tail.x * 2.0f, 0.035f, 0.045f}),
            at({0.0f, lamps.tail.y, lamps.tail.z}), m.tailLens);
    }
    const Section nose = lowerSection(s, f, f.halfLength);
    if (s.grille > 0.0f) {
        put(b, *engine::makeBox({s.body.x * s.grille, s.headLamp.y + 0.05f, 0.04f}),
            at({0.0f, lamps.head.y - 0.01f, f.halfLength + 0.005f}), m.trim);
    }
    // Bumpers low on both ends.
    const float bumperY = nose.bottom + 0.04f;
    for (float end : {1.0f, -1.0f}) {
        const float w = halfWidthAt(s, f, end * f.halfLength) * 2.0f + 0.04f;
        const glm::vec3 size(w, 0.13f, 0.16f);
        put(b, s.fineDetail ? *engine::makeBevelledBox(size, 0.04f) : *engine::makeBox(size),
            at({0.0f, bumperY, end * (f.halfLength - 0.04f)}), m.trim);
    }
    if (s.lowIntake) {
        put(b, *engine::makeBox({s.body.x * 0.62f, 0.09f, 0.04f}),
            at({0.0f, bumperY + 0.12f, f.halfLength + 0.005f}), m.trim);
    }
    if (s.fineDetail) {
        // The number plate on the rear bumper, lit like the lamps.
        put(b, *engine::makeBox({0.5f, 0.11f, 0.02f}),
            at({0.0f, bumperY + 0.05f, -f.halfLength - 0.05f}), m.headLens);
    }
}

void addMirrors(engine::MeshBuilder& b, const BodyStyle& s, const Frame& f,
                const LookMaterials& m) {
    const float z = f.cabinFront - std::min(0.16f, s.frontRake * 0.3f);
    const float y = f.belt + 0.1f;
    const glm::vec3 size(0.15f, 0.09f, 0.11f);
    const auto housing =
        s.fineDetail ? engine::makeBevelledBox(size, 0.025f) : engine::makeBox(size);
    const auto stalk = engine::makeBox({0.12f, 0.03f, 0.05f});
    const auto face = engine::makeBox({0.12f, 0.065f, 0.012f});
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * (f.cabinHalf + 0.1f);
        put(b, *housing, at({x, y, z}), m.paint);
        if (!s.fineDetail)
            continue;
        put(b, *stalk, at({side * (f.cabinHalf + 0.02f), y - 0.02f, z + 0.01f}), m.trim);
        put(b, *face, at({x, y, z - 0.056f}), m.glass);
    }
}

void addWing(engine::MeshBuilder& b, const BodyStyle& s, const Frame& f, const LookMaterials& m) {
    const float deck = deckHeight(s, f, -f.halfLength) - 0.03f;
    const float width = halfWidthAt(s, f, -f.halfLength) * 2.0f;
    switch (s.wing) {
        case Wing::None:
            return;
        case Wing::Lip:
            put(b, *makeTaperedBox({width - 0.16f, 0.16f}, {width - 0.2f, 0.05f}, 0.05f, -0.05f),
                at({0.0f, deck + 0.025f, -f.halfLength + 0.09f}), m.accent);
            return;
        case Wing::Ducktail:
            put(b, *makeTaperedBox({width - 0.1f, 0.42f}, {width - 0.14f, 0.1f}, 0.09f, -0.14f),
                at({0.0f, deck + 0.045f, -f.halfLength + 0.22f}), m.paint);
            return;
        case Wing::Roof:
            put(b,
                *makeTaperedBox({f.roofHalf * 2.0f, 0.26f}, {f.roofHalf * 2.0f - 0.04f, 0.2f},
                                0.045f, -0.05f),
                at({0.0f, f.roof + 0.005f, f.roofRear - 0.06f}), m.accent);
            return;
        case Wing::Tall: {
            const float top = deck + s.wingHeight;
            const float z = -f.halfLength + 0.28f;
            put(b, *engine::makeBevelledBox({width - 0.04f, 0.05f, 0.42f}, 0.018f),
                at({0.0f, top, z}), m.accent);
            const auto strut = engine::makeBox({0.05f, s.wingHeight, 0.12f});
            for (float x : {-width * 0.28f, width * 0.28f})
                put(b, *strut, at({x, deck + s.wingHeight * 0.5f, z + 0.04f}), m.trim);
            const auto plate = engine::makeBevelledBox({0.03f, 0.2f, 0.48f}, 0.01f);
            for (float x : {-(width * 0.5f - 0.02f), width * 0.5f - 0.02f})
                put(b, *plate, at({x, top - 0.05f, z}), m.accent);
            return;
        }
    }
}

void addScoop(engine::MeshBuilder& b, const BodyStyle& s, const Frame& f, const LookMaterials& m) {
    const float z = f.cabinFront + (f.halfLength - f.cabinFront) * 0.38f;
    const float y = deckHeight(s, f, z);
    put(b, *makeTaperedBox({0.62f, 0.8f}, {0.5f, 0.6f}, 0.1f, -0.06f), at({0.0f, y + 0.04f, z}),
        m.paint);
    put(b, *engine::makeBox({0.46f, 0.05f, 0.03f}), at({0.0f, y + 0.06f, z + 0.29f}), m.trim);
}

void addStripes(engine::MeshBuilder& b, const std::vector<Section>& lower, const Glasshouse& g,
                const Frame& f, const LookMaterials& m) {
    const auto onDeck = [&](int i) {
        const float z = (lower[i].z + lower[i + 1].z) * 0.5f;
        return z > f.cabinFront || z < f.cabinRear;
    };
    put(b, *stripeMesh(lower, 0.07f, 0.24f, 0.006f, onDeck), glm::mat4(1.0f), m.accent);
    put(b,
        *stripeMesh(g.sections, 0.07f, 0.24f, 0.006f, [&](int i) { return roofTop(g.panes[i]); }),
        glm::mat4(1.0f), m.accent);
}

void addSideIntakes(engine::MeshBuilder& b, const BodyStyle& s, const Frame& f,
                    const LookMaterials& m) {
    const float z = f.rearAxle + s.wheelRadius + 0.42f;
    const float height = s.body.y * 0.5f;
    const auto intake = makeTaperedBox({0.04f, 0.6f}, {0.04f, 0.3f}, height, -0.12f);
    for (float side : {-1.0f, 1.0f}) {
        put(b, *intake,
            at({side * (halfWidthAt(s, f, z) - 0.012f), s.clearance + s.body.y * 0.45f, z}),
            m.trim);
    }
}

void addDoorLines(engine::MeshBuilder& b, const BodyStyle& s, const Frame& f,
                  const LookMaterials& m) {
    std::vector<float> lines = {f.cabinFront + 0.05f};
    if (s.doors == 2) {
        lines.push_back(f.cabinFront - 1.2f);
    } else {
        lines.push_back(s.cabinZ + 0.1f);
        lines.push_back(f.cabinRear + 0.3f);
    }
    const float low = s.clearance + s.bevel + 0.05f;
    const float high = f.belt - 0.1f;
    const auto line = engine::makeBox({0.006f, high - low, 0.014f});
    for (float z : lines) {
        for (float side : {-1.0f, 1.0f})
            put(b, *line, at({side * (halfWidthAt(s, f, z) + 0.002f), (low + high) * 0.5f, z}),
                m.trim);
    }
}

void addExhausts(engine::MeshBuilder& b, const BodyStyle& s, const LookMaterials& m) {
    const glm::vec3 pipe = lampPlaces(s).exhaust;
    const auto mesh = engine::makeCylinder(0.045f, 0.16f, 8);
    const glm::mat4 alongZ =
        glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(1.0f, 0.0f, 0.0f));
    for (float side : {-1.0f, 1.0f})
        put(b, *mesh, at({side * pipe.x, pipe.y, pipe.z + 0.06f}) * alongZ, m.trim);
}

void addOpenBed(engine::MeshBuilder& b, const BodyStyle& s, const Frame& f,
                const LookMaterials& m) {
    const float top = f.belt;
    const float bedStart = f.cabinRear - 0.05f;
    const float bedEnd = -f.halfLength + 0.05f;
    const float bedLength = bedStart - bedEnd;
    const float bedMid = (bedStart + bedEnd) * 0.5f;
    const auto wall = engine::makeBox({0.08f, 0.32f, bedLength});
    for (float x : {-f.halfWidth + 0.06f, f.halfWidth - 0.06f})
        put(b, *wall, at({x, top + 0.16f, bedMid}), m.paint);
    put(b, *engine::makeBox({s.body.x - 0.1f, 0.32f, 0.08f}),
        at({0.0f, top + 0.16f, bedEnd + 0.04f}), m.paint);
    put(b, *engine::makeBox({s.body.x - 0.2f, 0.02f, bedLength - 0.1f}),
        at({0.0f, top + 0.01f, bedMid}), m.trim);
}

}  // namespace

std::shared_ptr<engine::Mesh> wheelArchMesh(float radius, float centreY, float bottomY,
                                            float width) {
    constexpr int kSegments = 8;
    std::vector<glm::vec2> ring = {{radius, bottomY}};  // (z, y) round the top
    for (int i = 0; i <= kSegments; ++i) {
        const float a = glm::pi<float>() * static_cast<float>(i) / kSegments;
        ring.emplace_back(radius * std::cos(a), centreY + radius * std::sin(a));
    }
    ring.emplace_back(-radius, bottomY);
    FlatFaces faces;
    for (float side : {-1.0f, 1.0f}) {
        std::vector<glm::vec3> corners;
        for (const auto& p : ring)
            corners.emplace_back(side * width * 0.5f, p.y, p.x);
        faces.polygon(corners, glm::vec3(side, 0.0f, 0.0f));
    }
    return faces.mesh("Wheel Arch");
}

LampPlaces lampPlaces(const BodyStyle& s) {
    const Frame f = frameOf(s);
    const Section nose = lowerSection(s, f, f.halfLength);
    const Section tail = lowerSection(s, f, -f.halfLength);
    const auto height = [](const Section& end, float lamp) {
        const float y = end.bottom + (end.shoulder - end.bottom) * 0.7f;
        return std::min(y, end.shoulder - lamp * 0.5f);
    };
    LampPlaces places;
    places.head = {nose.halfWidth - s.headLamp.x * 0.5f - 0.07f, height(nose, s.headLamp.y),
                   f.halfLength + 0.005f};
    places.tail = {tail.halfWidth - s.tailLamp.x * 0.5f - 0.07f, height(tail, s.tailLamp.y),
                   -f.halfLength - 0.005f};
    places.exhaust = {tail.halfWidth * 0.45f, s.clearance + 0.05f, -f.halfLength - 0.02f};
    return places;
}

void addCarBody(engine::MeshBuilder& b, const BodyStyle& s, const LookMaterials& m) {
    const Frame f = frameOf(s);
    const std::vector<Section> lower = lowerSections(s, f);
    put(b, *loftMesh(lower, [](int, LoftBand) { return true; }), glm::mat4(1.0f), m.paint);

    const Glasshouse g = glasshouseOf(s, f);
    const auto painted = [&](int i, LoftBand band) {
        return (band == LoftBand::Top && roofTop(g.panes[i])) ||
               (band == LoftBand::Flank && paintedFlank(g.panes[i]));
    };
    put(b, *loftMesh(g.sections, painted), glm::mat4(1.0f), m.paint);
    put(b,
        *loftMesh(
            g.sections,
            [&](int i, LoftBand band) { return band != LoftBand::Under && !painted(i, band); }),
        glm::mat4(1.0f), m.glass);
    if (s.stripes)
        addStripes(b, lower, g, f, m);

    for (float axle : {f.frontAxle, f.rearAxle}) {
        // As round as the flank leaves room for below its shoulder.
        const Section flank = lowerSection(s, f, axle);
        const float radius = std::clamp(flank.shoulder - s.wheelRadius - 0.01f,
                                        s.wheelRadius + 0.01f, s.wheelRadius + 0.05f);
        put(b,
            *wheelArchMesh(radius, s.wheelRadius, s.clearance - 0.01f,
                           flank.halfWidth * 2.0f + 0.008f),
            at({0.0f, 0.0f, axle}), m.trim);
    }
    addLamps(b, s, f, m);
    addMirrors(b, s, f, m);
    addWing(b, s, f, m);
    if (s.scoop)
        addScoop(b, s, f, m);
    if (s.sideIntakes)
        addSideIntakes(b, s, f, m);
    if (s.openBed)
        addOpenBed(b, s, f, m);
    if (s.fineDetail) {
        if (s.doors > 0)
            addDoorLines(b, s, f, m);
        addExhausts(b, s, m);
    }
}

}  // namespace content
