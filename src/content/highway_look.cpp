/*
 * Supplies the four highway looks as constant data. Each function builds its look on the first
 * call, inside a function-local static, and returns a reference to that same object from then on,
 * so callers may keep the reference but cannot alter the look. A look starts from the defaults of
 * its structs and overrides only what differs, so changing a default in the header changes every
 * look that does not set that value.
 */
#include "content/highway_look.h"

namespace content {

namespace {
using DayOrNight = gameplay::VX_GamePlayHandler::DayOrNight;
}

const HighwayLook& dayLook() {
    static const HighwayLook look = [] {
        // The braces fill the members in declaration order: scene name, situation, sky, sun, road.
        // Those left out keep their defaults, here clear weather and bloom off. Reordering the
        // struct's members would break all four initialisers.
        HighwayLook l{"Highway Day", DayOrNight::Day, {}, {}, {}};
        l.sky.top = {0.2f, 0.42f, 0.78f, 1.0f};
        l.sky.horizon = {0.76f, 0.83f, 0.9f, 1.0f};
        l.sky.ground = {0.4f, 0.45f, 0.38f, 1.0f};
        l.sky.ambient = {0.46f, 0.48f, 0.54f, 1.0f};
        l.sky.fogDensity = 0.0042f;
        // Fog in the horizon's colour lets the far road melt into the sky without an edge. This is
        // a copy, so it has to come after the horizon is set.
        l.sky.fogColour = l.sky.horizon;
        // A low afternoon sun ahead and to the right, in view of the chase camera.
        l.sun.euler = {11.0f, 198.0f, 0.0f};
        l.sun.colour = {1.0f, 0.94f, 0.82f, 1.0f};
        l.sun.discColour = {1.0f, 0.93f, 0.75f, 1.0f};
        l.sun.discSize = 70.0f;
        // Day is the only look that turns the shafts on.
        l.sun.shafts = true;
        // The sky and the sunlit verges are bright already: the sun and the
        // highlights glow, not the whole horizon.
        l.glow = {.threshold = 0.93f, .softKnee = 0.05f, .intensity = 0.7f};
        return l;
    }();
    return look;
}

const HighwayLook& nightLook() {
    static const HighwayLook look = [] {
        HighwayLook l{"Highway Night", DayOrNight::Night, {}, {}, {}};
        l.sky.top = {0.01f, 0.015f, 0.05f, 1.0f};
        l.sky.horizon = {0.05f, 0.07f, 0.13f, 1.0f};
        l.sky.ground = {0.02f, 0.025f, 0.03f, 1.0f};
        l.sky.stars = 0.9f;
        l.sky.ambient = {0.06f, 0.07f, 0.11f, 1.0f};
        l.sky.fogDensity = 0.0036f;
        l.sky.fogColour = {0.03f, 0.04f, 0.07f, 1.0f};
        l.sun.euler = {24.0f, 160.0f, 0.0f};
        l.sun.colour = {0.55f, 0.62f, 0.85f, 1.0f};
        // Moonlight at under a fifth of the default intensity, which leaves the lit lamps to stand
        // out.
        l.sun.intensity = 0.18f;
        l.sun.discColour = {0.85f, 0.88f, 0.95f, 1.0f};
        l.sun.discSize = 26.0f;
        RoadColours& c = l.road.colours;
        c.lampHead = {1.0f, 0.85f, 0.6f, 1.0f};
        l.road.lampsLit = true;
        // Bloom is on from the start here, with the default glow: threshold 0.75 and intensity 2,
        // suited to bright lamps in a dark frame.
        l.bloom = true;
        return l;
    }();
    return look;
}

const HighwayLook& rainLook() {
    static const HighwayLook look = [] {
        HighwayLook l{"Highway Rain", DayOrNight::Rainy, {}, {}, {}};
        l.sky.top = {0.05f, 0.06f, 0.08f, 1.0f};
        l.sky.horizon = {0.14f, 0.15f, 0.18f, 1.0f};
        l.sky.ground = {0.05f, 0.06f, 0.06f, 1.0f};
        l.sky.ambient = {0.12f, 0.13f, 0.16f, 1.0f};
        // The densest fog of the four. By the usual exponential-squared formula about 49 percent
        // of an object's colour is left at 100 m, against about 84 percent by day.
        l.sky.fogDensity = 0.0085f;
        l.sky.fogColour = {0.11f, 0.12f, 0.14f, 1.0f};
        l.sun.euler = {50.0f, 170.0f, 0.0f};
        l.sun.colour = {0.5f, 0.55f, 0.65f, 1.0f};
        l.sun.intensity = 0.22f;
        l.sun.discSize = 0.0f;  // behind the clouds
        RoadColours& c = l.road.colours;
        c.asphalt = {0.11f, 0.115f, 0.13f, 1.0f};  // darker when wet
        c.shoulder = {0.15f, 0.155f, 0.17f, 1.0f};
        c.verge = {0.2f, 0.32f, 0.16f, 1.0f};
        c.field = {0.26f, 0.34f, 0.2f, 1.0f};
        c.lampHead = {1.0f, 0.85f, 0.6f, 1.0f};
        // Rain is the only look with a glossy road; the others keep 0, which is matt.
        l.road.gloss = 70.0f;
        l.road.glossColour = {0.9f, 0.9f, 0.95f, 1.0f};
        l.road.lampsLit = true;
        // Weaker than the default 2.6 that the night look keeps.
        l.road.lampPool = 2.0f;
        l.weather = Weather::Rain;
        l.bloom = true;
        return l;
    }();
    return look;
}

const HighwayLook& snowLook() {
    static const HighwayLook look = [] {
        HighwayLook l{"Highway Snow", DayOrNight::Snowy, {}, {}, {}};
        l.sky.top = {0.55f, 0.6f, 0.68f, 1.0f};
        l.sky.horizon = {0.82f, 0.84f, 0.87f, 1.0f};
        l.sky.ground = {0.8f, 0.82f, 0.85f, 1.0f};
        l.sky.ambient = {0.6f, 0.62f, 0.67f, 1.0f};
        l.sky.fogDensity = 0.0075f;
        // The same numbers as the horizon above, written out again: change both together or the
        // distance will show a seam against the sky.
        l.sky.fogColour = {0.82f, 0.84f, 0.87f, 1.0f};
        l.sun.euler = {30.0f, 150.0f, 0.0f};
        l.sun.colour = {0.85f, 0.87f, 0.92f, 1.0f};
        l.sun.intensity = 0.55f;
        l.sun.discSize = 0.0f;
        // A reference, so the writes below land in the look itself. Rail, post, trunk, sign and
        // lamp head are not set and keep their default colours.
        RoadColours& c = l.road.colours;
        c.asphalt = {0.42f, 0.43f, 0.45f, 1.0f};  // packed snow and grit
        c.shoulder = {0.78f, 0.8f, 0.83f, 1.0f};
        c.verge = {0.9f, 0.91f, 0.94f, 1.0f};
        c.field = {0.93f, 0.94f, 0.96f, 1.0f};
        c.leaves = {0.2f, 0.3f, 0.26f, 1.0f};
        c.leavesLight = {0.78f, 0.82f, 0.86f, 1.0f};  // snow on the crowns
        c.hill = {0.86f, 0.88f, 0.91f, 1.0f};
        c.rock = {0.62f, 0.63f, 0.66f, 1.0f};
        c.line = {0.75f, 0.76f, 0.74f, 1.0f};
        l.weather = Weather::Snow;
        // Snow fields are near white under the sky: only what outshines them
        // glows, and gently.
        l.glow = {.threshold = 0.97f, .softKnee = 0.03f, .intensity = 0.35f};
        return l;
    }();
    return look;
}

}  // namespace content
