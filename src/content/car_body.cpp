/*
 * Builds a car body by lofting cross-sections and setting small solids against them, handing each
 * piece to the caller's MeshBuilder with its surface. addCarBody drives it: a CarFrame of derived
 * positions comes first, then the lower body's sections, then the glasshouse's, and the add
 * helpers place their parts from that frame and the style. The glasshouse keeps a pane kind for
 * each stretch between sections, and that one list decides what is paint, what is glass, and where
 * the roof stripes and sails run. The nose lies towards +z.
 */
#include "content/car_body.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "content/body_loft.h"
#include "content/car_frame.h"
#include "content/car_looks.h"
#include "content/tapered_box.h"

namespace content {

namespace {

// Cross-section of the glasshouse at `z`, rising `height` above the beltline. It starts 0.02 below
// the belt to overlap the lower body, and its top stays at least 0.015 above the belt, so the feet
// of the screens (height 0) keep some thickness.
Section cabinSection(const CarFrame& f, float z, float height, float halfWidth) {
    Section section;
    section.z = z;
    section.bottom = f.belt - 0.02f;
    section.shoulder = section.bottom;
    section.top = f.belt + std::max(height, 0.015f);
    section.halfWidth = halfWidth;
    // The side windows lean in towards the roof.
    const float lean = (f.cabinHalf - f.roofHalf) * std::clamp(height / 0.5f, 0.0f, 1.0f);
    // The lean is full from a height of 0.5 up: a section 0.25 high gets half of the narrowing
    // from cabin to roof, and one of height 0 none.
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
// Roof segments are left out because their flanks are the side windows. A Rear segment has glass
// on top but painted flanks.
bool paintedFlank(Pane p) {
    return p == Pane::Pillar || p == Pane::Rear;
}

// panes has one entry fewer than sections: panes[i] covers the stretch from sections[i] to
// sections[i + 1]. The predicates given to loftMesh and stripeMesh look a segment up by that
// index.
struct Glasshouse {
    std::vector<Section> sections;
    std::vector<Pane> panes;  // one a segment
};

// The glasshouse from the windscreen's foot to the rear glass's, with a
// pillar between the doors of a four-door car.
Glasshouse glasshouseOf(const BodyStyle& s, const CarFrame& f) {
    Glasshouse g;
    // `before` names the segment that ends at the new section, so the first call's pane is
    // dropped. The calls below run from front to rear, z falling each time.
    const auto add = [&](float z, float height, Pane before) {
        g.sections.push_back(cabinSection(f, z, height, f.cabinHalf));
        if (g.sections.size() > 1)
            g.panes.push_back(before);
    };
    add(f.cabinFront, 0.0f, Pane::Windscreen);
    add(f.roofFront, s.cabinHeight, Pane::Windscreen);
    const float pillar = s.cabinZ + 0.1f;
    // Taken only when the roof is longer than 0.9; on a shorter one the dividing section would
    // land behind the roof's end and z would run backwards.
    if (s.panelled && f.roofFront - 0.9f > f.roofRear) {
        // Side windows for the front seats, panels behind them.
        add(f.roofFront - 0.9f, s.cabinHeight, Pane::Roof);
        add(f.roofRear, s.cabinHeight, Pane::Pillar);
    } else {
        // The pillar is 0.1 wide and must lie wholly within the roof. With cabinZ at -0.2 it runs
        // from -0.05 to -0.15, and the panes come out as Windscreen, Roof, Pillar, Roof, Rear
        // (without a bulge).
        if (s.doors == 4 && pillar - 0.05f > f.roofRear && pillar + 0.05f < f.roofFront) {
            add(pillar + 0.05f, s.cabinHeight, Pane::Roof);
            add(pillar - 0.05f, s.cabinHeight, Pane::Pillar);
        }
        add(f.roofRear, s.cabinHeight, Pane::Roof);
    }
    // A straight rear screen would pass this midpoint at half the cabin's height, so rearBulge is
    // the share added there: 0.1 on a 0.55 cabin lifts it from 0.275 to 0.33.
    if (s.rearBulge > 0.0f)
        add((f.roofRear + f.cabinRear) * 0.5f, s.cabinHeight * (0.5f + s.rearBulge), Pane::Rear);
    add(f.cabinRear, 0.0f, Pane::Rear);
    return g;
}

void addFront(engine::MeshBuilder& b, const BodyStyle& s, const CarFrame& f,
              const LookMaterials& m) {
    const LampPlaces lamps = lampPlaces(s);
    addLampPair(b, lamps.head, s.headLamp, s.roundLamps, m.headLens);
    if (s.grille > 0.0f) {
        // Centred 0.005 ahead of the nose plane and 0.04 deep, the box stands 0.025 proud of it.
        put(b, *engine::makeBox({s.body.x * s.grille, s.headLamp.y + 0.05f, 0.04f}),
            placedAt({0.0f, lamps.head.y - 0.01f, f.halfLength + 0.005f}), m.trim);
    }
    const float bumperY = bumperHeight(s);
    addBumper(b, s, f, 1.0f, m.trim);
    if (s.lowIntake) {
        put(b, *engine::makeBox({s.body.x * 0.62f, 0.09f, 0.04f}),
            placedAt({0.0f, bumperY + 0.12f, f.halfLength + 0.005f}), m.trim);
    }
}

void addMirrors(engine::MeshBuilder& b, const BodyStyle& s, const CarFrame& f,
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
        put(b, *housing, placedAt({x, y, z}), m.paint);
        if (!s.fineDetail)
            continue;
        put(b, *stalk, placedAt({side * (f.cabinHalf + 0.02f), y - 0.02f, z + 0.01f}), m.trim);
        // The housing is 0.055 deep either side of its middle, so this 0.012 thick face shows
        // 0.007 behind it, towards the driver.
        put(b, *face, placedAt({x, y, z - 0.056f}), m.glass);
    }
}

void addWing(engine::MeshBuilder& b, const BodyStyle& s, const CarFrame& f,
             const LookMaterials& m) {
    // Taken 0.03 below the deck at the very tail, so that parts rooted here sink into the body and
    // leave no gap on a sloping deck.
    const float deck = deckHeight(s, f, -f.halfLength) - 0.03f;
    const float width = halfWidthAt(s, f, -f.halfLength) * 2.0f;
    switch (s.wing) {
        case Wing::None:
            return;
        case Wing::Lip:
            put(b, *makeTaperedBox({width - 0.16f, 0.16f}, {width - 0.2f, 0.05f}, 0.05f, -0.05f),
                placedAt({0.0f, deck + 0.025f, -f.halfLength + 0.09f}), m.accent);
            return;
        case Wing::Ducktail:
            put(b, *makeTaperedBox({width - 0.1f, 0.42f}, {width - 0.14f, 0.1f}, 0.09f, -0.14f),
                placedAt({0.0f, deck + 0.045f, -f.halfLength + 0.22f}), m.paint);
            return;
        case Wing::Roof:
            put(b,
                *makeTaperedBox({f.roofHalf * 2.0f, 0.26f}, {f.roofHalf * 2.0f - 0.04f, 0.2f},
                                0.045f, -0.05f),
                placedAt({0.0f, f.roof + 0.005f, f.roofRear - 0.06f}), m.accent);
            // The high brake lamp along the spoiler's trailing edge.
            put(b, *engine::makeBox({f.roofHalf, 0.022f, 0.02f}),
                placedAt({0.0f, f.roof + 0.004f, f.roofRear - 0.195f}), m.tailLens);
            return;
        case Wing::Tall: {
            // wingHeight runs from the lowered deck to the wing's middle, and the struts are
            // exactly that long. It defaults to 0, so a Tall style has to set it.
            const float top = deck + s.wingHeight;
            const float z = -f.halfLength + 0.28f;
            put(b, *engine::makeBevelledBox({width - 0.04f, 0.05f, 0.42f}, 0.018f),
                placedAt({0.0f, top, z}), m.accent);
            const auto strut = engine::makeBox({0.05f, s.wingHeight, 0.12f});
            for (float x : {-width * 0.28f, width * 0.28f})
                put(b, *strut, placedAt({x, deck + s.wingHeight * 0.5f, z + 0.04f}), m.trim);
            const auto plate = engine::makeBevelledBox({0.03f, 0.2f, 0.48f}, 0.01f);
            for (float x : {-(width * 0.5f - 0.02f), width * 0.5f - 0.02f})
                put(b, *plate, placedAt({x, top - 0.05f, z}), m.accent);
            return;
        }
    }
}

void addScoop(engine::MeshBuilder& b, const BodyStyle& s, const CarFrame& f,
              const LookMaterials& m) {
    const float z = f.cabinFront + (f.halfLength - f.cabinFront) * 0.38f;
    const float y = deckHeight(s, f, z);
    put(b, *makeTaperedBox({0.62f, 0.8f}, {0.5f, 0.6f}, 0.1f, -0.06f),
        placedAt({0.0f, y + 0.04f, z}), m.paint);
    put(b, *engine::makeBox({0.46f, 0.05f, 0.03f}), placedAt({0.0f, y + 0.06f, z + 0.29f}), m.trim);
}

void addStripes(engine::MeshBuilder& b, const std::vector<Section>& lower, const Glasshouse& g,
                const CarFrame& f, const LookMaterials& m) {
    // A segment counts by its midpoint, and those between the cabin's ends are skipped because the
    // glasshouse stands on them.
    const auto onDeck = [&](int i) {
        const float z = (lower[i].z + lower[i + 1].z) * 0.5f;
        return z > f.cabinFront || z < f.cabinRear;
    };
    put(b, *stripeMesh(lower, 0.07f, 0.24f, 0.006f, onDeck), glm::mat4(1.0f), m.accent);
    put(b,
        *stripeMesh(g.sections, 0.07f, 0.24f, 0.006f, [&](int i) { return roofTop(g.panes[i]); }),
        glm::mat4(1.0f), m.accent);
}

void addSideIntakes(engine::MeshBuilder& b, const BodyStyle& s, const CarFrame& f,
                    const LookMaterials& m) {
    // The intake is 0.6 long at its base, so its rear end stays 0.12 ahead of the wheel's front
    // edge (0.42 less 0.3).
    const float z = f.rearAxle + s.wheelRadius + 0.42f;
    const float height = s.body.y * 0.5f;
    const auto intake = makeTaperedBox({0.04f, 0.6f}, {0.04f, 0.3f}, height, -0.12f);
    for (float side : {-1.0f, 1.0f}) {
        put(b, *intake,
            placedAt({side * (halfWidthAt(s, f, z) - 0.012f), s.clearance + s.body.y * 0.45f, z}),
            m.trim);
    }
}

void addDoorLines(engine::MeshBuilder& b, const BodyStyle& s, const CarFrame& f,
                  const LookMaterials& m) {
    std::vector<float> lines = {f.cabinFront + 0.05f};
    if (s.doors == 2) {
        lines.push_back(f.cabinFront - 1.2f);
    } else {
        // The same z as the pillar in glasshouseOf, so the shut line meets the pillar's middle;
        // change both together.
        lines.push_back(s.cabinZ + 0.1f);
        lines.push_back(f.cabinRear + 0.3f);
    }
    const float low = s.clearance + s.bevel + 0.05f;
    const float high = f.belt - 0.1f;
    // Each line is 0.006 thick and centred 0.002 outside the flank: 0.005 shows and 0.001 is
    // buried.
    const auto line = engine::makeBox({0.006f, high - low, 0.014f});
    for (float z : lines) {
        for (float side : {-1.0f, 1.0f})
            put(b, *line,
                placedAt({side * (halfWidthAt(s, f, z) + 0.002f), (low + high) * 0.5f, z}), m.trim);
    }
}

void addOpenBed(engine::MeshBuilder& b, const BodyStyle& s, const CarFrame& f,
                const LookMaterials& m) {
    // The bed is not hollowed out: its floor is laid on the lower body's top and the walls rise
    // 0.32 from there.
    const float top = f.belt;
    const float bedStart = f.cabinRear - 0.05f;
    const float bedEnd = -f.halfLength + 0.05f;
    const float bedLength = bedStart - bedEnd;
    const float bedMid = (bedStart + bedEnd) * 0.5f;
    const auto wall = engine::makeBox({0.08f, 0.32f, bedLength});
    for (float x : {-f.halfWidth + 0.06f, f.halfWidth - 0.06f})
        put(b, *wall, placedAt({x, top + 0.16f, bedMid}), m.paint);
    put(b, *engine::makeBox({s.body.x - 0.1f, 0.32f, 0.08f}),
        placedAt({0.0f, top + 0.16f, bedEnd + 0.04f}), m.paint);
    put(b, *engine::makeBox({s.body.x - 0.2f, 0.02f, bedLength - 0.1f}),
        placedAt({0.0f, top + 0.01f, bedMid}), m.trim);
}

}  // namespace

std::shared_ptr<engine::Mesh> wheelArchMesh(float radius, float centreY, float bottomY,
                                            float width) {
    constexpr int kSegments = 8;
    // Traced from the front foot over the top to the rear foot: 9 arc points and 2 feet make 11
    // corners.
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
        // Both flanks list their corners in the same order, so the normal is what tells polygon
        // which way each one faces.
        faces.polygon(corners, glm::vec3(side, 0.0f, 0.0f));
    }
    return faces.mesh("Wheel Arch");
}

void addCarBody(engine::MeshBuilder& b, const BodyStyle& s, const LookMaterials& m) {
    const CarFrame f = frameOf(s);
    const std::vector<Section> lower = lowerSections(s, f);
    put(b, *loftMesh(lower, [](int, LoftBand) { return true; }), glm::mat4(1.0f), m.paint);

    const Glasshouse g = glasshouseOf(s, f);
    // Together with the glass predicate below, this puts each top or flank band in exactly one of
    // the two meshes. The underside goes in neither, as it lies within the lower body.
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
    if (s.sails) {
        put(b,
            *stripeMesh(g.sections, f.roofHalf * 0.55f, f.cabinHalf, 0.02f,
                        [&](int i) { return g.panes[i] == Pane::Rear; }),
            glm::mat4(1.0f), m.paint);
    }

    for (float axle : {f.frontAxle, f.rearAxle}) {
        // As round as the flank leaves room for below its shoulder.
        const Section flank = lowerSection(s, f, axle);
        // The arch is centred at wheelRadius, so this keeps its top 0.01 under the shoulder: a
        // 0.34 wheel under a shoulder at 0.72 gets 0.37. The limits, here 0.35 and 0.39, win over
        // that fit, so the arch stays larger than the wheel.
        const float radius = std::clamp(flank.shoulder - s.wheelRadius - 0.01f,
                                        s.wheelRadius + 0.01f, s.wheelRadius + 0.05f);
        // The extra 0.008 sets each disc 0.004 outside its flank, so the dark face is not hidden
        // by the paint or fighting it for depth.
        put(b,
            *wheelArchMesh(radius, s.wheelRadius, s.clearance - 0.01f,
                           flank.halfWidth * 2.0f + 0.008f),
            placedAt({0.0f, 0.0f, axle}), m.trim);
    }
    addFront(b, s, f, m);
    addTail(b, s, f, m);
    addMirrors(b, s, f, m);
    addWing(b, s, f, m);
    if (s.scoop)
        addScoop(b, s, f, m);
    if (s.sideIntakes)
        addSideIntakes(b, s, f, m);
    if (s.openBed)
        addOpenBed(b, s, f, m);
    if (s.fineDetail && s.doors > 0)
        addDoorLines(b, s, f, m);
}

}  // namespace content
