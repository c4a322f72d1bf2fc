/*
 * Turns a BodyStyle into the figures that body parts are placed by, with x across the car, y up, z
 * forward and z = 0 midway along the body. frameOf comes first, and its CarFrame goes with the
 * same style into the height, width and section functions, since a frame from another style would
 * not fit. lowerSection joins the height and width at one z, and lowerSections picks the z values.
 * lampPlaces and exhaustMouths take the style alone and work out the frame themselves. No state is
 * kept between calls.
 */
#include "content/car_frame.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "content/car_looks.h"

namespace content {

CarFrame frameOf(const BodyStyle& s) {
    CarFrame f{};
    f.halfLength = s.body.z * 0.5f;
    f.halfWidth = s.body.x * 0.5f;
    f.belt = s.beltline();
    f.cabinFront = s.cabinZ + s.cabinLength * 0.5f;
    f.cabinRear = s.cabinZ - s.cabinLength * 0.5f;
    // The two rakes together stop 0.1 short of the cabin's length, so the roof keeps at least that
    // much length. With a cabin 2.0 long and rakes of 1.5 and 0.9, the 2.4 is cut to 1.9.
    const float rakes = std::min(s.frontRake + s.rearRake, s.cabinLength - 0.1f);
    // Shares the capped total in the rakes' own proportion: 1.9 * 1.5 / 2.4 gives about 1.19 in
    // front and leaves 0.71 behind. The floor of 1e-3 avoids dividing by zero when both rakes are
    // zero.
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

// Expects z within the body, where t runs from 0 at the cabin to 1 at the end. The small floors
// under the divisions cover a cabin that reaches right to the nose or tail.
float deckHeight(const BodyStyle& s, const CarFrame& f, float z) {
    if (z > f.cabinFront) {
        const float t = (z - f.cabinFront) / std::max(f.halfLength - f.cabinFront, 1e-3f);
        // Squaring t holds the fall back: with a noseDrop of 0.2 the bonnet is only 0.05 down
        // halfway along and the full 0.2 at the nose.
        return f.belt - s.noseDrop * t * t;
    }
    if (z >= f.cabinRear)
        return f.belt;
    const float t = (f.cabinRear - z) / std::max(f.cabinRear + f.halfLength, 1e-3f);
    return f.belt - s.tailDrop * t;
}

float halfWidthAt(const BodyStyle& s, const CarFrame& f, float z) {
    float w = f.halfWidth;
    const float fromEnd = f.halfLength - std::abs(z);
    // The last 0.3 narrows evenly to endTaper of the width. With endTaper 0.8, a point 0.15 from
    // the end gets 1 - 0.2 * 0.5 = 0.9 of it.
    if (fromEnd < 0.3f)
        w *= 1.0f - (1.0f - s.endTaper) * (1.0f - fromEnd / 0.3f);
    // The flare peaks at the axle and falls evenly to nothing at this reach. lowerSections works
    // out the same figure for its stations, so the two must change together. It is added after the
    // taper and so is not narrowed by it.
    const float reach = s.wheelRadius + 0.35f;
    for (float axle : {f.frontAxle, f.rearAxle})
        w += s.flare * std::max(0.0f, 1.0f - std::abs(z - axle) / reach);
    return w;
}

Section lowerSection(const BodyStyle& s, const CarFrame& f, float z) {
    // The end sections are a little shorter, 0.06 up at the bottom and 0.03 down at the top, which
    // rounds off the nose and tail. The tolerance lets a z that was computed rather than copied
    // still count as an end.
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

std::vector<Section> lowerSections(const BodyStyle& s, const CarFrame& f) {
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
        // The flare's outline bends only at the axle and at its reach either side, so three
        // stations per axle follow it. Without a flare they would add nothing.
        if (s.flare > 0.0f) {
            for (float axle : {f.frontAxle, f.rearAxle})
                zs.insert(zs.end(), {axle - reach, axle, axle + reach});
        }
    } else {
        zs.push_back(f.halfLength - 0.25f);
    }
    // The stations were gathered in no particular order, and the spacing test below relies on them
    // running from nose to tail.
    std::sort(zs.begin(), zs.end(), std::greater<>());
    std::vector<Section> sections;
    for (float z : zs) {
        // A wheel near an end can put its flare station beyond the body.
        if (z > f.halfLength || z < -f.halfLength)
            continue;
        const bool end = z == f.halfLength || z == -f.halfLength;
        // Stations under 0.06 apart are thinned by keeping the earlier one, but an end must stay
        // or the body would come out short. With a tail at -2.2 and a station kept at -2.15, the
        // latter gives way. The exact comparison for an end works because both values are copied
        // into the list unchanged.
        if (!sections.empty() && sections.back().z - z < 0.06f) {
            if (!end)
                continue;
            sections.pop_back();
        }
        sections.push_back(lowerSection(s, f, z));
    }
    return sections;
}

float exhaustRadius(const BodyStyle& s) {
    switch (s.exhausts) {
        case Exhausts::Quad:
            return 0.04f;
        case Exhausts::Centre:
            return 0.055f;
        case Exhausts::Single:
        case Exhausts::Twin:
            break;
    }
    return 0.045f;
}

LampPlaces lampPlaces(const BodyStyle& s) {
    const CarFrame f = frameOf(s);
    const Section nose = lowerSection(s, f, f.halfLength);
    const Section tail = lowerSection(s, f, -f.halfLength);
    const auto height = [](const Section& end, float lamp) {
        // Seven tenths of the way up to the shoulder, lowered if the lamp's top would pass it.
        // From 0.3 to 0.7 that is 0.58, but a lamp 0.3 tall is held at 0.55.
        const float y = end.bottom + (end.shoulder - end.bottom) * 0.7f;
        return std::min(y, end.shoulder - lamp * 0.5f);
    };
    LampPlaces places;
    places.head = {nose.halfWidth - s.headLamp.x * 0.5f - 0.07f, height(nose, s.headLamp.y),
                   f.halfLength + 0.005f};
    // A cluster that wraps round the corner reaches it; a band leaves room for its frame.
    const float inset = s.tailLamps == TailLamps::Wrap   ? 0.015f
                        : s.tailLamps == TailLamps::Band ? 0.05f
                                                         : 0.07f;
    places.tail = {tail.halfWidth - s.tailLamp.x * 0.5f - inset, height(tail, s.tailLamp.y),
                   -f.halfLength - 0.005f};
    // Under the bumper and out past it, or out of the diffuser.
    const float mouthY = s.diffuser > 0.0f ? s.clearance + s.diffuser * 0.45f : s.clearance + 0.04f;
    // This is the pipe's open rear end; addExhausts sets its 0.16 long pipe forward from here.
    const float mouthZ = -f.halfLength - (s.diffuser > 0.0f ? 0.11f : 0.09f);
    // A centre pair stands 0.03 clear of the middle on each side, leaving 0.06 between the pipes.
    // For Quad this is the outer pipe, and exhaustMouths works the inner one out from it.
    const float x = s.exhausts == Exhausts::Centre ? exhaustRadius(s) + 0.03f
                    : s.exhausts == Exhausts::Quad ? tail.halfWidth * 0.55f
                                                   : tail.halfWidth * 0.45f;
    places.exhaust = {x, mouthY, mouthZ};
    return places;
}

ExhaustMouths exhaustMouths(const BodyStyle& s) {
    const glm::vec3 outer = lampPlaces(s).exhaust;
    const float radius = exhaustRadius(s);
    const auto at = [&](float x) { return glm::vec3(x, outer.y, outer.z); };
    switch (s.exhausts) {
        case Exhausts::Single:
            return {{outer}, radius};
        case Exhausts::Quad: {
            // The pipes' middles are 2.6 radii apart, so at radius 0.04 a gap of 0.024 shows
            // between them.
            const float inner = outer.x - radius * 2.6f;
            return {{at(-outer.x), at(-inner), at(inner), outer}, radius};
        }
        case Exhausts::Twin:
        case Exhausts::Centre:
            break;
    }
    return {{at(-outer.x), outer}, radius};
}

float bumperHeight(const BodyStyle& s) {
    return s.clearance + 0.1f;
}

void addBumper(engine::MeshBuilder& b, const BodyStyle& s, const CarFrame& f, float end,
               const Surface& surface) {
    // `end` serves as a sign and must be 1 or -1. The bumper overhangs the tapered end by 0.02 a
    // side, and being 0.16 deep with its middle 0.04 inside, it stands 0.04 proud.
    const float w = halfWidthAt(s, f, end * f.halfLength) * 2.0f + 0.04f;
    const glm::vec3 size(w, 0.13f, 0.16f);
    put(b, s.fineDetail ? *engine::makeBevelledBox(size, 0.04f) : *engine::makeBox(size),
        placedAt({0.0f, bumperHeight(s), end * (f.halfLength - 0.04f)}), surface);
}

void addLampPair(engine::MeshBuilder& b, glm::vec3 place, glm::vec2 size, bool round,
                 const Surface& lens) {
    if (!round) {
        const auto box = engine::makeBox({size.x, size.y, 0.05f});
        for (float side : {-1.0f, 1.0f})
            put(b, *box, placedAt({side * place.x, place.y, place.z}), lens);
        return;
    }
    // Each disc has half the width to fit in, and the lamp's height may limit it further. A size
    // of 0.4 by 0.15 gives a radius of 0.075, with middles 0.1 either side of the lamp's.
    const float r = std::min(size.y, size.x * 0.5f) * 0.5f;
    const auto disc = engine::makeCylinder(r, 0.05f, 12);
    const glm::mat4 facing =
        glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(1.0f, 0.0f, 0.0f));
    for (float side : {-1.0f, 1.0f}) {
        for (float pair : {-1.0f, 1.0f}) {
            const float x = side * place.x + pair * size.x * 0.25f;
            put(b, *disc, placedAt({x, place.y, place.z}) * facing, lens);
        }
    }
}

}  // namespace content
