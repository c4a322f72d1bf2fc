#pragma once
// The shape of a car body from a handful of figures: a lofted lower body
// whose bonnet falls to the nose and whose deck falls to the tail, a
// glasshouse of windscreen, roof and rear glass on it, wheel arches, and
// the parts of its kind (mirrors, lamps, grille, wing, scoop, stripes,
// intakes). Every part goes into a MeshBuilder under its surface, so that a
// whole car is one mesh per material.

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "content/palette_texture.h"
#include "platform/engine/render.h"

namespace content {

enum class Wing {
    None,
    Lip,       // a small lip along the boot's edge
    Ducktail,  // the deck's edge kicked up
    Roof,      // over a hatch's glass, at the roof's end
    Tall,      // a wing on struts with end plates
};

// How the tail lamps look from behind.
enum class TailLamps {
    Block,  // a lens each side, the style's size
    Round,  // two round lenses a side
    Wrap,   // a wide cluster a side, dropping at its outer end and wrapping onto the flank
    Twin,   // two slim lenses a side, one over the other
    Band,   // one band of lens across the whole tail in a dark frame, a badge in its middle
    Bar,    // slim corner lamps joined by a thin light bar
};

// The exhaust's mouths under the tail.
enum class Exhausts {
    Single,  // one on the right
    Twin,    // one each side
    Quad,    // two each side
    Centre,  // two side by side in the middle
};

struct BodyStyle {
    glm::vec3 body{1.8f, 0.62f, 4.3f};  // lower body: width, height, length
    float clearance = 0.28f;            // lower body's bottom above the road
    float bevel = 0.08f;
    // The bonnet's front edge and the deck's rear edge this far below the
    // beltline (the lower body's top), and the plan's width share at the ends.
    float noseDrop = 0.1f;
    float tailDrop = 0.04f;
    float endTaper = 0.92f;
    float flare = 0.0f;  // extra half width over the wheels
    // Cabin: its foot's length, height, middle along z, and how far its
    // windscreen and rear window lean in at the top.
    float cabinLength = 2.3f;
    float cabinHeight = 0.55f;
    float cabinZ = -0.2f;
    float frontRake = 0.6f;
    float rearRake = 0.4f;
    float rearBulge = 0.0f;    // a fastback's rear glass bowed out (share of the height)
    float cabinInset = 0.22f;  // narrower than the body by this much
    float wheelRadius = 0.34f;
    float wheelWidth = 0.24f;
    float wheelBase = 2.6f;
    Wing wing = Wing::None;
    float wingHeight = 0.0f;  // of a tall wing above the deck
    int doors = 4;            // 2 or 4, their shut lines on the flanks (0: none drawn)
    glm::vec2 headLamp{0.34f, 0.11f};
    bool roundLamps = false;           // two round head lamps a side in the lamp's place
    glm::vec2 tailLamp{0.32f, 0.12f};  // one side's lamp (a Twin's pair, together)
    TailLamps tailLamps = TailLamps::Block;
    Exhausts exhausts = Exhausts::Twin;
    float diffuser = 0.0f;         // height of a finned diffuser under the tail (0: none)
    bool louvres = false;          // slats over the rear glass
    bool sails = false;            // the rear glass narrowed by painted sails each side
    bool deckVents = false;        // slats across the deck behind the cabin
    bool bootLid = false;          // the boot lid's shut lines on the deck
    bool rearWiper = false;        // a wiper on the rear glass
    bool plateOnTailgate = false;  // the number plate up between the tail lamps
    float grille = 0.45f;          // share of the width (0: none)
    bool lowIntake = false;
    bool stripes = false;  // twin stripes over bonnet, roof and deck
    bool scoop = false;
    bool sideIntakes = false;
    bool openBed = false;   // a pickup's load bed behind the cabin
    bool panelled = false;  // a van's blind sides behind the front doors
    // Rounder ends, bevelled parts, door lines, exhausts: for the cars seen
    // up close; traffic goes without.
    bool fineDetail = true;

    // Wheels flush with the flanks over them.
    float track() const { return body.x + 2.0f * flare - wheelWidth + 0.02f; }
    float height() const { return clearance + body.y + cabinHeight; }
    float beltline() const { return clearance + body.y; }
};

struct LookMaterials {
    Surface paint, glass, trim, rim, headLens, tailLens, accent;
};

// Where the lamps sit: the right front and right rear lamp's middles, and
// the right (or only) exhaust's mouth, the outer one of a pair; the left
// ones mirror them.
struct LampPlaces {
    glm::vec3 head, tail, exhaust;
};
LampPlaces lampPlaces(const BodyStyle& style);

// The open ends of every exhaust pipe (car space, all at one height and
// depth) and the pipes' radius.
struct ExhaustMouths {
    std::vector<glm::vec3> mouths;
    float radius = 0.0f;
};
ExhaustMouths exhaustMouths(const BodyStyle& style);

void addCarBody(engine::MeshBuilder& builder, const BodyStyle& style, const LookMaterials& m);

// A wheel arch's dark well on both flanks, `width` apart: a half disc of
// `radius` round a wheel's middle at `centreY`, straight down to `bottomY`.
std::shared_ptr<engine::Mesh> wheelArchMesh(float radius, float centreY, float bottomY,
                                            float width);

}  // namespace content
