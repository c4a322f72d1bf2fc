/*
 * Builds one template object for each kind and colour of traffic vehicle, and lists those
 * templates for the spawner's pool. The table in kinds() drives everything:
 * trafficTemplateNames(), registerTrafficCars() and trafficPool() walk it in the same order and
 * pair entries by a running index. buildTraffic() makes one vehicle, first the mesh, then a
 * collider fitted to it, then lamps and axles placed from those measurements.
 * registerTrafficCars() has to run before trafficPool(), which finds the templates by name.
 */
#include "content/traffic_cars.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "content/car_fittings.h"
#include "content/car_looks.h"
#include "content/palette.h"
#include "content/sound_bank.h"
#include "gameplay/settings/game_layers.h"
#include "gameplay/world/vx_traffic_car.h"
#include "platform/engine/audio.h"
#include "platform/engine/physics.h"

namespace content {

namespace {

// Car, Suv, Van and Pickup share addCarBody() and take their shape from styleOf(). Truck and Bus
// have builders of their own, and fixed sizes in bodyHalfWidth() and wheelsOf().
enum class Kind { Car, Suv, Van, Pickup, Truck, Bus };

// One row of the traffic table. An index into `colours` is the `variant` passed around below, so
// the number of colours is also the number of templates the kind gets.
struct TrafficKind {
    Kind kind;
    const char* name;
    std::vector<glm::vec4> colours;
    int copies;      // of each colour in the traffic pool
    float topSpeed;  // metres per second before the draw of each placement
};

// Built on the first call and kept for the life of the process, so references into it stay valid.
// The rows give 14 templates, and counting copies 17 pool cars: 6 Car, 3 SUV and 2 of each other
// kind. Adding a colour lengthens the name list and the pool by itself.
const std::vector<TrafficKind>& kinds() {
    static const std::vector<TrafficKind> all = {
        {Kind::Car,
         "Car",
         {{0.7f, 0.72f, 0.75f, 1}, {0.12f, 0.25f, 0.55f, 1}, {0.55f, 0.1f, 0.1f, 1}},
         2,
         23.0f},
        {Kind::Suv,
         "SUV",
         {{0.1f, 0.1f, 0.11f, 1}, {0.85f, 0.85f, 0.83f, 1}, {0.2f, 0.33f, 0.22f, 1}},
         1,
         22.0f},
        {Kind::Van, "Van", {{0.9f, 0.9f, 0.88f, 1}, {0.3f, 0.42f, 0.6f, 1}}, 1, 20.0f},
        {Kind::Pickup, "Pickup", {{0.6f, 0.16f, 0.1f, 1}, {0.35f, 0.36f, 0.38f, 1}}, 1, 21.0f},
        {Kind::Truck, "Truck", {{0.15f, 0.3f, 0.6f, 1}, {0.75f, 0.14f, 0.1f, 1}}, 1, 17.0f},
        {Kind::Bus, "Bus", {{0.95f, 0.7f, 0.12f, 1}, {0.2f, 0.5f, 0.35f, 1}}, 1, 18.0f},
    };
    return all;
}

// The body of a kind; `variant` (the template's colour number) gives the
// cars three shapes: a saloon, a hatchback and an estate.
BodyStyle styleOf(Kind kind, std::size_t variant) {
    // Fields not set below keep BodyStyle's defaults, so a change to those defaults reaches these
    // vehicles as well.
    BodyStyle s;
    s.fineDetail = false;
    switch (kind) {
        case Kind::Car:
            s.body = {1.78f, 0.6f, 4.4f};
            s.wheelBase = 2.65f;
            // The colour number picks the shape: 0 is the saloon, 1 the hatchback, 2 the estate,
            // and a fourth colour would be a saloon again. Length and wheelbase change together to
            // keep the overhangs in proportion: 0.725 at each end of the hatchback, 0.925 on the
            // estate.
            if (variant % 3 == 1) {
                s.body.z = 3.9f;
                s.wheelBase = 2.45f;
                s.cabinLength = 2.45f;
                s.cabinHeight = 0.6f;
                s.cabinZ = -0.66f;
                s.rearRake = 0.16f;
                s.tailDrop = 0.0f;
                s.wheelRadius = 0.32f;
            } else if (variant % 3 == 2) {
                s.body.z = 4.6f;
                s.wheelBase = 2.75f;
                s.cabinLength = 3.2f;
                s.cabinHeight = 0.58f;
                s.cabinZ = -0.62f;
                s.frontRake = 0.62f;
                s.rearRake = 0.12f;
                s.tailDrop = 0.0f;
            } else {
                s.cabinLength = 2.3f;
                s.cabinHeight = 0.56f;
                s.cabinZ = -0.2f;
                s.rearRake = 0.5f;
            }
            return s;
        case Kind::Suv:
            s.body = {1.92f, 0.78f, 4.7f};
            s.clearance = 0.38f;
            s.noseDrop = 0.08f;
            s.tailDrop = 0.0f;
            s.cabinLength = 3.1f;
            s.cabinHeight = 0.66f;
            s.cabinZ = -0.72f;
            s.frontRake = 0.5f;
            s.rearRake = 0.1f;
            s.wheelRadius = 0.4f;
            s.wheelWidth = 0.28f;
            s.wheelBase = 2.85f;
            s.grille = 0.6f;
            return s;
        case Kind::Van:
            s.body = {1.95f, 0.85f, 5.0f};
            s.clearance = 0.32f;
            s.noseDrop = 0.22f;
            s.tailDrop = 0.0f;
            s.cabinLength = 4.2f;
            s.cabinHeight = 0.95f;
            s.cabinZ = -0.35f;
            s.frontRake = 0.75f;
            s.rearRake = 0.04f;
            s.cabinInset = 0.1f;
            s.wheelRadius = 0.36f;
            s.wheelBase = 3.1f;
            s.grille = 0.5f;
            s.panelled = true;
            return s;
        case Kind::Pickup:
            s.body = {1.95f, 0.8f, 5.3f};
            s.clearance = 0.42f;
            s.noseDrop = 0.06f;
            s.tailDrop = 0.0f;
            s.endTaper = 0.97f;
            s.cabinLength = 1.9f;
            s.cabinHeight = 0.66f;
            s.cabinZ = 0.35f;
            s.frontRake = 0.4f;
            s.rearRake = 0.08f;
            s.wheelRadius = 0.42f;
            s.wheelWidth = 0.28f;
            s.wheelBase = 3.2f;
            s.grille = 0.7f;
            s.openBed = true;
            return s;
        // These two get a plain default style; the callers here branch on them before asking for
        // one.
        case Kind::Truck:
        case Kind::Bus:
            break;
    }
    return s;
}

float bodyHalfWidth(Kind kind, std::size_t variant) {
    switch (kind) {
        case Kind::Truck:
            return 1.225f;
        case Kind::Bus:
            return 1.27f;
        default: {
            const BodyStyle s = styleOf(kind, variant);
            return s.body.x * 0.5f + s.flare;
        }
    }
}

// Axle positions run from front to rear, with the front at positive z.
struct Wheels {
    float radius, width, halfTrack;
    std::vector<float> axleZ;
};

Wheels wheelsOf(Kind kind, std::size_t variant) {
    switch (kind) {
        case Kind::Truck:
            // The rear pair is 1.1 apart and the tyres are 1.0 across, which leaves 0.1 between
            // them.
            return {0.5f, 0.32f, 1.0f, {2.9f, -2.2f, -3.3f}};
        case Kind::Bus:
            return {0.5f, 0.3f, 1.11f, {3.9f, -3.4f}};
        default: {
            const BodyStyle s = styleOf(kind, variant);
            // Axles sit evenly about the middle: the saloon's 2.65 wheelbase puts them at 1.325
            // and -1.325.
            return {s.wheelRadius,
                    s.wheelWidth,
                    s.track() * 0.5f,
                    {s.wheelBase * 0.5f, -s.wheelBase * 0.5f}};
        }
    }
}

// Mirrors on arms beside a tall cab's windscreen.
void addCabMirrors(engine::MeshBuilder& builder, float halfWidth, float y, float z,
                   const LookMaterials& m) {
    // The arm starts 0.01 inside the cab side, so no gap shows, and ends 0.21 outside it, within
    // the mirror that spans 0.17 to 0.23.
    const auto arm = engine::makeBox({0.22f, 0.04f, 0.04f});
    const auto mirror = engine::makeBox({0.06f, 0.32f, 0.14f});
    for (float side : {-1.0f, 1.0f}) {
        put(builder, *arm, placedAt({side * (halfWidth + 0.1f), y + 0.1f, z}), m.trim);
        put(builder, *mirror, placedAt({side * (halfWidth + 0.2f), y, z}), m.trim);
    }
}

// A box truck: cab in front, a tall cargo box behind (its three axles in
// wheelsOf), a ladder frame under both.
void addTruck(engine::MeshBuilder& builder, const LookMaterials& m) {
    // Heights below are offsets from this underside, so changing it raises or lowers the whole
    // truck except the wheels, which wheelsOf() places.
    const float clearance = 0.5f;
    put(builder, *engine::makeBevelledBox({2.35f, 1.6f, 2.1f}, 0.12f),
        placedAt({0.0f, clearance + 0.8f, 2.85f}), m.paint);
    // The cab's front face is at 3.9 and this pane reaches 3.94; standing proud keeps the two
    // surfaces from flickering through each other.
    put(builder, *engine::makeBox({2.2f, 0.75f, 0.06f}), placedAt({0.0f, clearance + 1.15f, 3.91f}),
        m.glass);
    for (float x : {-1.18f, 1.18f})
        put(builder, *engine::makeBox({0.05f, 0.6f, 1.0f}), placedAt({x, clearance + 1.15f, 3.1f}),
            m.glass);
    put(builder, *engine::makeBox({1.5f, 0.34f, 0.04f}), placedAt({0.0f, clearance + 0.5f, 3.91f}),
        m.trim);
    addCabMirrors(builder, 1.18f, clearance + 1.05f, 3.75f, m);
    // The box runs from -4.25 to 2.15 and the cab starts at 1.8, so they overlap and no daylight
    // shows between them. It takes the accent material, which lets the cab change colour alone.
    put(builder, *engine::makeBevelledBox({2.45f, 2.5f, 6.4f}, 0.05f),
        placedAt({0.0f, clearance + 1.45f, -1.05f}), m.accent);
    put(builder, *engine::makeBox({2.0f, 0.3f, 8.1f}), placedAt({0.0f, clearance - 0.05f, -0.25f}),
        m.trim);
    put(builder, *engine::makeBox({2.4f, 0.22f, 0.2f}), placedAt({0.0f, clearance + 0.1f, 3.85f}),
        m.trim);
    for (float x : {-0.85f, 0.85f}) {
        put(builder, *engine::makeBox({0.32f, 0.14f, 0.05f}),
            placedAt({x, clearance + 0.45f, 3.93f}), m.headLens);
        put(builder, *engine::makeBox({0.26f, 0.2f, 0.05f}),
            placedAt({x, clearance + 0.35f, -4.27f}), m.tailLens);
    }
}

// A coach: one long body with a band of windows split by pillars, its
// wheels in arches (two axles in wheelsOf).
void addBus(engine::MeshBuilder& builder, const LookMaterials& m) {
    const float clearance = 0.35f;
    const float length = 11.8f;
    put(builder, *engine::makeBevelledBox({2.5f, 2.75f, length}, 0.15f),
        placedAt({0.0f, clearance + 1.375f, 0.0f}), m.paint);
    // One box right across the body, 0.02 proud on each side, makes the windows of both flanks at
    // once.
    put(builder, *engine::makeBox({2.54f, 0.85f, 10.6f}),
        placedAt({0.0f, clearance + 1.85f, -0.4f}), m.glass);
    // Pillars are 0.01 prouder than the glass on each side, so they show in front of it. Seven of
    // them, from 3.9 back to -4.8, split the band into eight windows.
    const auto pillar = engine::makeBox({2.56f, 0.85f, 0.14f});
    for (int i = 0; i < 7; ++i)
        put(builder, *pillar, placedAt({0.0f, clearance + 1.85f, 3.9f - 1.45f * i}), m.paint);
    put(builder, *engine::makeBox({2.3f, 1.3f, 0.06f}), placedAt({0.0f, clearance + 1.75f, 5.91f}),
        m.glass);
    put(builder, *engine::makeBox({2.54f, 0.12f, 11.82f}), placedAt({0.0f, clearance + 0.9f, 0.0f}),
        m.accent);
    put(builder, *engine::makeBox({1.2f, 0.25f, 0.04f}), placedAt({0.0f, clearance + 0.55f, 5.91f}),
        m.trim);
    for (float end : {1.0f, -1.0f}) {
        put(builder, *engine::makeBox({2.54f, 0.22f, 0.16f}),
            placedAt({0.0f, clearance + 0.12f, end * (length * 0.5f - 0.02f)}), m.trim);
    }
    addCabMirrors(builder, 1.25f, clearance + 2.0f, 5.7f, m);
    // Arches take their positions from wheelsOf(), so moving an axle there moves its arch too.
    // Their 2.508 width just clears the 2.5 body. The variant is ignored for a bus, hence the 0.
    for (float axle : wheelsOf(Kind::Bus, 0).axleZ) {
        put(builder, *wheelArchMesh(0.56f, 0.5f, clearance - 0.01f, 2.508f),
            placedAt({0.0f, 0.0f, axle}), m.trim);
    }
    for (float x : {-0.95f, 0.95f}) {
        put(builder, *engine::makeBox({0.34f, 0.16f, 0.05f}),
            placedAt({x, clearance + 0.45f, 5.92f}), m.headLens);
        put(builder, *engine::makeBox({0.24f, 0.34f, 0.05f}),
            placedAt({x, clearance + 0.6f, -5.92f}), m.tailLens);
    }
}

// One object per axle, turned by the traffic car as it drives.
void addWheels(engine::SceneObject& car, gameplay::VX_TrafficCar& traffic, const Wheels& wheels,
               const LookMaterials& m) {
    // One mesh holds both wheels of an axle and is shared by all axles of the vehicle.
    const engine::MeshBuilder::Part axle =
        axleParts(wheels.radius, wheels.width, wheels.halfTrack, m);
    for (float z : wheels.axleZ) {
        engine::SceneObject& object = car.scene()->createObject("Axle", &car.transform());
        object.setLayer(car.layer());
        // Raised by the wheel radius so that the tyres touch the road at the vehicle's own height
        // zero.
        object.transform().setLocalPosition({0.0f, wheels.radius, z});
        object.addComponent<engine::MeshFilter>().setMesh(axle.mesh);
        object.addComponent<engine::MeshRenderer>().setSharedMaterial(axle.material);
        // The object's origin is the middle of the axle, so turning this transform spins the
        // wheels in place. Entries follow axleZ, front first.
        traffic.wheelModels.emplace_back(&object.transform());
    }
}

engine::Ref<engine::Light> addLamp(engine::SceneObject& car, const char* name, glm::vec3 at,
                                   glm::vec4 colour, float glow) {
    engine::SceneObject& object = car.scene()->createObject(name, &car.transform());
    object.transform().setLocalPosition(at);
    auto& lamp = object.addComponent<engine::Light>();
    lamp.setType(engine::LightType::Point);
    lamp.setColour(colour);
    lamp.setRange(4.0f);
    // Lamps start dark and stay so until something raises their intensity.
    lamp.setIntensity(0.0f);
    lamp.setGlowSize(glow);
    return &lamp;
}

// Head and brake lamps at the corners of the box, a turn signal beside each.
void addLamps(engine::SceneObject& car, gameplay::VX_TrafficCar& traffic,
              const engine::Bounds& box) {
    // Measured from the narrowed bounds buildTraffic() passes in, so the lamps sit on the body and
    // not out by the mirrors. The truck's half width of 1.245 puts its lamps at 0.945 and its
    // signals at 1.145.
    const float x = box.extents.x - 0.3f;
    const float front = box.max().z + 0.06f;
    const float rear = box.min().z - 0.06f;
    // Normally 0.75 above the model's lowest point, but at least 0.2 below its top, so a very low
    // shape keeps its lamps on the body.
    const float y = std::min(box.min().y + 0.75f, box.max().y - 0.2f);
    const glm::vec4 white(1.0f, 0.95f, 0.82f, 1.0f);
    const glm::vec4 red(1.0f, 0.08f, 0.05f, 1.0f);
    const glm::vec4 amber(1.0f, 0.55f, 0.05f, 1.0f);
    for (float side : {-1.0f, 1.0f}) {
        traffic.headLights.push_back(addLamp(car, "Headlight", {side * x, y, front}, white, 0.5f));
        traffic.brakeLights.push_back(addLamp(car, "Brakelight", {side * x, y, rear}, red, 0.45f));
        // Signals are stored as front then rear on the -x side, then the same on the +x side.
        for (float z : {front, rear}) {
            traffic.signalLights.push_back(
                addLamp(car, "Signal", {side * (x + 0.2f), y + 0.12f, z}, amber, 0.35f));
        }
    }
}

// `variant` must be a valid index into kind.colours; it is not checked here. The object is made in
// the runtime's template store under `name`, which is where trafficPool() looks it up.
engine::SceneObject& buildTraffic(const std::string& name, const TrafficKind& kind,
                                  std::size_t variant, Palette& palette,
                                  const TrafficMaterials& shared) {
    const glm::vec4 colour = kind.colours[variant];
    engine::SceneObject& car = engine::runtime().templates().createObject(name);
    // Set before addWheels(), which copies the layer to each axle.
    car.setLayer(*gameplay::gameLayerIndex("TrafficCar"));
    const glm::vec4 cargo(0.86f, 0.87f, 0.88f, 1.0f);
    // The truck's cargo box is the same pale grey whatever its paint.
    const LookMaterials materials =
        trafficLook(palette, shared, colour,
                    kind.kind == Kind::Truck ? cargo : glm::vec4(0.9f, 0.9f, 0.9f, 1.0f));
    engine::MeshBuilder builder;
    if (kind.kind == Kind::Truck) {
        addTruck(builder, materials);
    } else if (kind.kind == Kind::Bus) {
        addBus(builder, materials);
    } else {
        addCarBody(builder, styleOf(kind.kind, variant), materials);
    }
    // At least one part is needed: the bounds start from the first, then grow over the rest.
    const auto parts = builder.build(name);
    attachParts(car, parts);

    // The body floats a hand's width above the road, as tall as the model
    // and as wide as its body (the mirrors stand out of it).
    engine::Bounds bounds = parts.front().mesh->bounds();
    for (const auto& part : parts)
        bounds.encapsulate(part.mesh->bounds());
    // The mirrors widened the bounds, and a collider that wide would hit cars passing close by.
    // The shrink comes before the collider, lamps and shadow because all three use the result.
    bounds.extents.x = std::min(bounds.extents.x, bodyHalfWidth(kind.kind, variant) + 0.02f);
    constexpr float kLift = 0.12f;
    auto& box = car.addComponent<engine::BoxCollider>();
    const glm::vec3 size = bounds.size();
    const float top = bounds.max().y;
    // The box spans from kLift to the model's top, whatever the model's own underside is. A top at
    // 3.2 gives a height of 3.08 and a centre at 1.66.
    box.setSize({size.x, top - kLift, size.z});
    box.setCenter({bounds.center.x, kLift + (top - kLift) * 0.5f, bounds.center.z});
    auto& body = car.addComponent<engine::Rigidbody>();
    body.setMass(kind.kind == Kind::Truck || kind.kind == Kind::Bus ? 9000.0f : 1500.0f);
    // The box does not rest on the road, so with gravity on the vehicle would drop by the lift.
    body.setUseGravity(false);
    // Smooths the drawn position between physics steps.
    body.setInterpolate(true);
    auto& traffic = car.addComponent<gameplay::VX_TrafficCar>();
    traffic.bodyCollider = &box;
    traffic.maximumSpeed = kind.topSpeed;
    // Looked up while the template is built, so registerSounds() must have run by then.
    traffic.engineSound =
        engine::assets<engine::AudioClip>().find(std::string(kTrafficEngineLoopClip));
    addLamps(car, traffic, bounds);
    addWheels(car, traffic, wheelsOf(kind.kind, variant), materials);
    addBlobShadow(car, {size.x * 1.1f, size.z * 1.05f});
    return car;
}

}  // namespace

// Flat list in table order with numbers from 1: index 0 is VX_Traffic_Car_1, and index 6, after
// three cars and three SUVs, is VX_Traffic_Van_1.
const std::vector<std::string>& trafficTemplateNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const TrafficKind& kind : kinds()) {
            for (std::size_t i = 0; i < kind.colours.size(); ++i)
                all.push_back(std::string("VX_Traffic_") + kind.name + "_" + std::to_string(i + 1));
        }
        return all;
    }();
    return names;
}

// All templates share one palette and one set of traffic materials. Each call builds the whole set
// anew, so call it once.
void registerTrafficCars() {
    Palette palette;
    const TrafficMaterials shared = trafficMaterials(palette);
    std::size_t index = 0;
    for (const TrafficKind& kind : kinds()) {
        for (std::size_t variant = 0; variant < kind.colours.size(); ++variant)
            buildTraffic(trafficTemplateNames()[index++], kind, variant, palette, shared);
    }
}

std::vector<gameplay::TrafficCars> trafficPool() {
    std::vector<gameplay::TrafficCars> pool;
    std::size_t index = 0;
    for (const TrafficKind& kind : kinds()) {
        for (std::size_t colour = 0; colour < kind.colours.size(); ++colour) {
            // The index moves on even when a template is not found, which keeps the later names in
            // step with their kinds. Before registration every lookup fails and the pool comes
            // back empty.
            engine::SceneObject* original =
                engine::runtime().findTemplate(trafficTemplateNames()[index++]);
            if (original)
                pool.push_back({original, kind.copies});
        }
    }
    return pool;
}

}  // namespace content
