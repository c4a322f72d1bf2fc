#pragma once
// The figures a car body's parts are placed by, worked out from its
// BodyStyle: the glasshouse's stations, the lower body's top and width along
// its length, and its cross-sections. The body (car_body.cpp) and its tail
// (car_tail.cpp) place their parts by them.

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "content/body_loft.h"
#include "content/car_body.h"

namespace content {

struct CarFrame {
    float halfLength, halfWidth, belt;
    float cabinFront, roofFront, roofRear, cabinRear;  // z of the glasshouse's stations
    float cabinHalf, roofHalf, roof;
    float frontAxle, rearAxle;
};

CarFrame frameOf(const BodyStyle& s);

// The lower body's top along its length: the bonnet curves down to the
// nose (most of the fall near it), flat under the cabin, the deck falling
// evenly to the tail.
float deckHeight(const BodyStyle& s, const CarFrame& f, float z);

// The lower body's half width at `z`: tapered towards the ends, flared over
// the wheels.
float halfWidthAt(const BodyStyle& s, const CarFrame& f, float z);

Section lowerSection(const BodyStyle& s, const CarFrame& f, float z);
// The lower body's stations from nose to tail (more of them with fineDetail).
std::vector<Section> lowerSections(const BodyStyle& s, const CarFrame& f);

float exhaustRadius(const BodyStyle& s);

// The middle of the bumpers' height, and a bumper across the nose (`end`
// 1) or the tail (-1).
float bumperHeight(const BodyStyle& s);
void addBumper(engine::MeshBuilder& b, const BodyStyle& s, const CarFrame& f, float end,
               const Surface& surface);

// A lamp each side at `place` (the right one's middle), `size` wide and
// tall: a lens, or two round ones side by side filling its width.
void addLampPair(engine::MeshBuilder& b, glm::vec3 place, glm::vec2 size, bool round,
                 const Surface& lens);

// The tail's own parts, as the kind of car has them (what the chase view
// shows most): lamps, number plate, exhausts, diffuser, slats over the rear
// glass or deck, the boot lid's lines.
void addTail(engine::MeshBuilder& b, const BodyStyle& s, const CarFrame& f, const LookMaterials& m);

}  // namespace content
