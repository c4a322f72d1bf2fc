// The tail of a car body: what tells the cars apart from the chase camera,
// which sees them from behind and a little above for most of a race.

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "content/car_frame.h"
#include "content/car_looks.h"

namespace content {

namespace {

glm::mat4 turned(float radians, glm::vec3 axis) {
    return glm::rotate(glm::mat4(1.0f), radians, axis);
}

const glm::vec3 kAcross(1.0f, 0.0f, 0.0f);
const glm::vec3 kUp(0.0f, 1.0f, 0.0f);

// A cluster a side whose outer end drops down the corner, and a lens round
// the corner on the flank, along the tail's taper in plan.
void addWrappedClusters(engine::MeshBuilder& b, const BodyStyle& s, const CarFrame& f, glm::vec3 p,
                        const Surface& lens) {
    const glm::vec2 size = s.tailLamp;
    const float top = p.y + size.y * 0.5f;
    const float dropBottom = std::max(p.y - size.y * 1.4f, bumperHeight(s) + 0.1f);
    const float dropWidth = size.x * 0.3f;
    const auto cluster = engine::makeBox({size.x, size.y, 0.05f});
    const auto drop = engine::makeBox({dropWidth, top - dropBottom, 0.05f});
    const float sideZ = -f.halfLength + 0.12f;
    const float sideX = halfWidthAt(s, f, sideZ) - 0.015f;
    const float taper =
        std::atan2(halfWidthAt(s, f, sideZ + 0.1f) - halfWidthAt(s, f, sideZ), 0.1f);
    const auto side = engine::makeBox({0.05f, size.y, 0.22f});
    for (float x : {-1.0f, 1.0f}) {
        put(b, *cluster, placedAt({x * p.x, p.y, p.z}), lens);
        put(b, *drop,
            placedAt({x * (p.x + (size.x - dropWidth) * 0.5f), (top + dropBottom) * 0.5f, p.z}),
            lens);
        put(b, *side, placedAt({x * sideX, p.y, sideZ}) * turned(x * taper, kUp), lens);
    }
}

// One band of lens across the tail in a dark frame, split into segments
// over each side's lamp, a dark badge in its middle.
void addLampBand(engine::MeshBuilder& b, const BodyStyle& s, glm::vec3 p, const LookMaterials& m) {
    const glm::vec2 size = s.tailLamp;
    const float width = (p.x + size.x * 0.5f) * 2.0f;
    put(b, *engine::makeBox({width + 0.06f, size.y + 0.05f, 0.04f}),
        placedAt({0.0f, p.y, p.z + 0.01f}), m.trim);
    put(b, *engine::makeBox({width, size.y, 0.05f}), placedAt({0.0f, p.y, p.z}), m.tailLens);
    put(b, *engine::makeBox({0.18f, size.y + 0.03f, 0.06f}), placedAt({0.0f, p.y, p.z - 0.005f}),
        m.trim);
    const auto divider = engine::makeBox({0.018f, size.y + 0.01f, 0.06f});
    for (float x : {-1.0f, 1.0f}) {
        for (float step : {-1.0f, 1.0f})
            put(b, *divider, placedAt({x * (p.x + step * size.x / 6.0f), p.y, p.z - 0.005f}),
                m.trim);
    }
}

void addTailLamps(engine::MeshBuilder& b, const BodyStyle& s, const CarFrame& f,
                  const LookMaterials& m) {
    const glm::vec3 p = lampPlaces(s).tail;
    const glm::vec2 size = s.tailLamp;
    switch (s.tailLamps) {
        case TailLamps::Block:
        case TailLamps::Round:
            addLampPair(b, p, size, s.tailLamps == TailLamps::Round, m.tailLens);
            return;
        case TailLamps::Twin: {
            // The upper lens the whole width, the lower one shorter, kept to the outside.
            const glm::vec2 slim(size.x, size.y * 0.4f);
            addLampPair(b, p + glm::vec3(0.0f, size.y * 0.3f, 0.0f), slim, false, m.tailLens);
            addLampPair(b, p + glm::vec3(size.x * 0.15f, -size.y * 0.3f, 0.0f),
                        {size.x * 0.7f, slim.y}, false, m.tailLens);
            return;
        }
        case TailLamps::Wrap:
            addWrappedClusters(b, s, f, p, m.tailLens);
            return;
        case TailLamps::Band:
            addLampBand(b, s, p, m);
            return;
        case TailLamps::Bar:
            addLampPair(b, p, size, false, m.tailLens);
            put(b, *engine::makeBox({p.x * 2.0f, 0.035f, 0.045f}), placedAt({0.0f, p.y, p.z}),
                m.tailLens);
            return;
    }
}

// A dark diffuser under the tail with fins in the body's colour.
void addDiffuser(engine::MeshBuilder& b, const BodyStyle& s, const CarFrame& f,
                 const LookMaterials& m) {
    const float width = halfWidthAt(s, f, -f.halfLength) * 1.3f;
    const float y = s.clearance + s.diffuser * 0.5f;
    const float z = -f.halfLength + 0.07f;
    put(b, *engine::makeBox({width, s.diffuser, 0.3f}), placedAt({0.0f, y, z}), m.trim);
    const auto fin = engine::makeBox({0.025f, s.diffuser * 0.9f, 0.3f});
    for (float x : {-0.4f, -0.2f, 0.2f, 0.4f})
        put(b, *fin, placedAt({x * width, y - s.diffuser * 0.04f, z - 0.012f}), m.paint);
}

void addExhausts(engine::MeshBuilder& b, const BodyStyle& s, const LookMaterials& m) {
    const ExhaustMouths exhausts = exhaustMouths(s);
    const auto pipe = engine::makeCylinder(exhausts.radius, 0.16f, 8);
    for (const glm::vec3& mouth : exhausts.mouths) {
        put(b, *pipe,
            placedAt(mouth + glm::vec3(0.0f, 0.0f, 0.08f)) * turned(glm::radians(90.0f), kAcross),
            m.trim);
    }
}

// Slats in the body's colour across the rear glass, from the roof's end to
// the glass's foot.
void addLouvres(engine::MeshBuilder& b, const CarFrame& f, const LookMaterials& m) {
    const float rise = f.roof - f.belt;
    const float run = f.roofRear - f.cabinRear;
    const glm::mat4 alongGlass = turned(-std::atan2(rise, run), kAcross);
    constexpr int kSlats = 5;
    for (int i = 0; i < kSlats; ++i) {
        const float t = (static_cast<float>(i) + 0.6f) / kSlats;
        const float halfWidth = f.roofHalf + (f.cabinHalf - f.roofHalf) * t - 0.03f;
        put(b, *engine::makeBox({halfWidth * 2.0f, 0.02f, 0.045f}),
            placedAt({0.0f, f.roof - rise * t + 0.012f, f.roofRear - run * t}) * alongGlass,
            m.paint);
    }
}

// A wiper parked across the rear glass from a pivot low in its middle.
void addRearWiper(engine::MeshBuilder& b, const CarFrame& f, const LookMaterials& m) {
    const float rise = f.roof - f.belt;
    const float run = f.roofRear - f.cabinRear;
    const float lean = std::atan2(run, rise);  // from upright, the glass's top further forward
    const float length = f.cabinHalf * 0.75f;
    const glm::vec3 pivot(0.0f, f.belt + rise * 0.12f, f.cabinRear + run * 0.12f - 0.015f);
    const glm::mat4 onGlass = placedAt(pivot) * turned(lean, kAcross) *
                              turned(glm::radians(-18.0f), glm::vec3(0.0f, 0.0f, 1.0f));
    put(b, *engine::makeBox({length, 0.018f, 0.015f}),
        onGlass * placedAt({-length * 0.5f, 0.0f, 0.0f}), m.trim);
}

// Dark slats across the deck between the cabin and the tail's wing.
void addDeckVents(engine::MeshBuilder& b, const BodyStyle& s, const CarFrame& f,
                  const LookMaterials& m) {
    const float width = lowerSection(s, f, f.cabinRear).topHalfWidth * 1.1f;
    const auto slat = engine::makeBox({width, 0.02f, 0.05f});
    for (int i = 0; i < 4; ++i) {
        const float z = f.cabinRear - 0.12f - 0.11f * static_cast<float>(i);
        put(b, *slat, placedAt({0.0f, deckHeight(s, f, z) + 0.004f, z}), m.trim);
    }
}

// The boot lid's shut lines: along each side of the deck and across it
// behind the rear glass.
void addBootLid(engine::MeshBuilder& b, const BodyStyle& s, const CarFrame& f,
                const LookMaterials& m) {
    const float front = f.cabinRear - 0.08f;
    const float back = -f.halfLength + 0.06f;
    const float lidHalf = lowerSection(s, f, front).topHalfWidth - 0.06f;
    const float frontY = deckHeight(s, f, front);
    const float backY = deckHeight(s, f, back);
    const float slope = std::atan2(frontY - backY, front - back);
    const Section middle = lowerSection(s, f, (front + back) * 0.5f);
    const float sideY = topHeightAt(middle, lidHalf) + 0.002f;
    const auto side = engine::makeBox({0.03f, 0.012f, front - back});
    for (float x : {-lidHalf, lidHalf}) {
        put(b, *side, placedAt({x, sideY, (front + back) * 0.5f}) * turned(-slope, kAcross),
            m.trim);
    }
    put(b, *engine::makeBox({lidHalf * 2.0f, 0.012f, 0.014f}), placedAt({0.0f, frontY, front}),
        m.trim);
}

}  // namespace

void addTail(engine::MeshBuilder& b, const BodyStyle& s, const CarFrame& f,
             const LookMaterials& m) {
    addTailLamps(b, s, f, m);
    // A diffuser goes with a bumper in the body's colour, so that it shows.
    addBumper(b, s, f, -1.0f, s.diffuser > 0.0f ? m.paint : m.trim);
    if (!s.fineDetail)
        return;
    // The number plate, lit like the lamps: on the bumper, between the lamps
    // on a tailgate, or over the diffuser and below the lamps.
    const glm::vec3 lamp = lampPlaces(s).tail;
    const float lampFoot = lamp.y - s.tailLamp.y * 0.5f;
    glm::vec3 plate(0.0f, bumperHeight(s) + 0.05f, -f.halfLength - 0.05f);
    if (s.plateOnTailgate)
        plate = {0.0f, lamp.y - s.tailLamp.y * 0.1f, lamp.z - 0.005f};
    else if (s.diffuser > 0.0f)
        plate.y = std::min(s.clearance + s.diffuser + 0.065f, lampFoot - 0.09f);
    put(b, *engine::makeBox({0.5f, 0.11f, 0.02f}), placedAt(plate), m.headLens);
    if (s.diffuser > 0.0f)
        addDiffuser(b, s, f, m);
    addExhausts(b, s, m);
    if (s.louvres)
        addLouvres(b, f, m);
    if (s.deckVents)
        addDeckVents(b, s, f, m);
    if (s.bootLid)
        addBootLid(b, s, f, m);
    if (s.rearWiper)
        addRearWiper(b, f, m);
}

}  // namespace content
