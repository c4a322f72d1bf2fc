/*
 * Builds the whole drive scene in code: fog and sun, a row of road pieces, the car, the camera,
 * and an object that runs the road loop and the display. The looks are made once as one mesh per
 * material, then hung as child objects under each road piece, the chassis and the wheel models.
 * The car must be assembled before it is dressed, and the camera, road loop and display are all
 * pointed at that same car.
 */
#include "drive_scene.h"

#include <glm/gtc/matrix_transform.hpp>

#include "drive_hud.h"
#include "platform/engine/audio.h"
#include "platform/engine/physics.h"
#include "platform/engine/physics/flat_strip.h"
#include "platform/engine/render.h"
#include "road_loop.h"

namespace test_drive {
namespace {

using engine::Material;
using engine::ShaderKind;
using glm::vec3;
using glm::vec4;

constexpr int kPieces = 40;
constexpr float kPieceLength = 50.0f;
constexpr float kLaneWidth = 3.6f;
constexpr int kLanes = 4;
constexpr float kShoulder = 1.5f;
// 4 lanes of 3.6 m and two 1.5 m shoulders make 17.4 m.
constexpr float kRoadWidth = kLanes * kLaneWidth + 2.0f * kShoulder;

std::shared_ptr<Material> material(ShaderKind kind, vec4 colour) {
    return std::make_shared<Material>(kind, colour);
}

// The scale applies first and the move second, so the position is not stretched by the scale.
glm::mat4 placed(vec3 at, vec3 scale = vec3(1.0f)) {
    return glm::scale(glm::translate(glm::mat4(1.0f), at), scale);
}

// One road piece's looks, one mesh per material.
std::vector<engine::MeshBuilder::Part> roadLooks() {
    auto asphalt = material(ShaderKind::Lit, vec4(0.2f, 0.21f, 0.23f, 1.0f));
    auto paint = material(ShaderKind::Lit, vec4(0.92f, 0.92f, 0.88f, 1.0f));
    auto rail = material(ShaderKind::Lit, vec4(0.62f, 0.64f, 0.66f, 1.0f));
    auto grass = material(ShaderKind::Lit, vec4(0.24f, 0.42f, 0.2f, 1.0f));
    engine::MeshBuilder builder;
    builder.add(*engine::makePlane({kRoadWidth, kPieceLength}), placed(vec3(0.0f)), asphalt);
    // Each 60 m strip is centred 30 m beyond the road's edge, so its inner side meets the asphalt
    // at 8.7 m from the middle. It lies 2 cm lower.
    builder.add(*engine::makePlane({60.0f, kPieceLength}),
                placed({-kRoadWidth * 0.5f - 30.0f, -0.02f, 0.0f}), grass);
    builder.add(*engine::makePlane({60.0f, kPieceLength}),
                placed({kRoadWidth * 0.5f + 30.0f, -0.02f, 0.0f}), grass);
    // The box is 1 m long, so the z scale given to it below is the length of the line in metres.
    auto line = engine::makeBox({0.15f, 0.02f, 1.0f});
    const float edge = kLanes * kLaneWidth * 0.5f;
    for (float x : {-edge, edge})
        builder.add(*line, placed({x, 0.01f, 0.0f}, {1.0f, 1.0f, kPieceLength}), paint);
    for (int lane = 1; lane < kLanes; ++lane) {
        const float x = -edge + lane * kLaneWidth;
        // Dashes 4 m long are centred at -23, -13, -3, 7 and 17. The last ends at 19 and the next
        // piece's first starts 6 m later, the same gap as within a piece, so the pattern runs on
        // across the seams.
        for (float z = -kPieceLength * 0.5f + 2.0f; z < kPieceLength * 0.5f; z += 10.0f)
            builder.add(*line, placed({x, 0.01f, z}, {1.0f, 1.0f, 4.0f}), paint);
    }
    auto beam = engine::makeBox({0.08f, 0.3f, kPieceLength});
    auto post = engine::makeBox({0.12f, 0.7f, 0.12f});
    for (float x : {-kRoadWidth * 0.5f - 0.3f, kRoadWidth * 0.5f + 0.3f}) {
        builder.add(*beam, placed({x, 0.55f, 0.0f}), rail);
        // Ten posts stand from -25 to 20. The strict comparison leaves out the one at 25, which
        // would coincide with the next piece's first post.
        for (float z = -kPieceLength * 0.5f; z < kPieceLength * 0.5f; z += 5.0f)
            builder.add(*post, placed({x, 0.35f, z}), rail);
    }
    return builder.build("Road Piece");
}

void addLooks(engine::Scene& scene, engine::SceneObject& parent, const char* name,
              const std::vector<engine::MeshBuilder::Part>& parts) {
    // A renderer here gets one material, so each part becomes its own child object; the mesh and
    // material are shared, not made again per object.
    for (const auto& part : parts) {
        engine::SceneObject& object = scene.createObject(name, &parent.transform());
        object.addComponent<engine::MeshFilter>().setMesh(part.mesh);
        object.addComponent<engine::MeshRenderer>().setSharedMaterial(part.material);
    }
}

std::vector<engine::Ref<engine::SceneObject>> buildRoad(engine::Scene& scene) {
    // Both the looks and the collider are built once and shared by all the pieces.
    const auto looks = roadLooks();
    // The drivable surface as the wheels see it: the asphalt and 2 m either
    // side, in 10 m cells.
    const auto collider = engine::makeFlatStrip(kRoadWidth + 4.0f, kPieceLength, 5);
    std::vector<engine::Ref<engine::SceneObject>> pieces;
    for (int i = 0; i < kPieces; ++i) {
        engine::SceneObject& piece = scene.createObject("Road Piece " + std::to_string(i));
        // Piece centres run from -75 to 1875, so the road reaches from -100 to 1900 and the car,
        // starting at z 0, already has two pieces behind it.
        piece.transform().setPosition({0.0f, 0.0f, (static_cast<float>(i) - 1.5f) * kPieceLength});
        piece.addComponent<engine::MeshCollider>().setMesh(collider);
        addLooks(scene, piece, "Looks", looks);
        pieces.emplace_back(&piece);
    }
    return pieces;
}

// A low-poly body on the chassis and a tyre on each wheel model.
void dressCar(engine::Scene& scene, vehicle::VehicleController& car) {
    auto paint = material(ShaderKind::Paint, vec4(0.1f, 0.32f, 0.75f, 1.0f));
    paint->setColour("_ReflectColor", vec4(0.4f, 0.42f, 0.48f, 1.0f));
    auto glass = material(ShaderKind::Paint, vec4(0.04f, 0.05f, 0.07f, 1.0f));
    auto dark = material(ShaderKind::Lit, vec4(0.07f, 0.07f, 0.08f, 1.0f));
    auto rim = material(ShaderKind::Lit, vec4(0.75f, 0.76f, 0.78f, 1.0f));
    engine::MeshBuilder body;
    body.add(*engine::makeBevelledBox({1.8f, 0.55f, 4.3f}, 0.12f), placed({0.0f, 0.62f, 0.0f}),
             paint);
    body.add(*engine::makeBevelledBox({1.5f, 0.45f, 2.0f}, 0.15f), placed({0.0f, 1.1f, -0.3f}),
             glass);
    body.add(*engine::makeBox({1.7f, 0.12f, 0.2f}), placed({0.0f, 0.42f, 2.12f}), dark);
    body.add(*engine::makeBox({1.7f, 0.12f, 0.2f}), placed({0.0f, 0.42f, -2.12f}), dark);
    addLooks(scene, *car.chassis, "Body", body.build("Car Body"));

    engine::MeshBuilder wheel;
    // Cylinders stand along y; the wheel's axle is its x axis.
    const glm::mat4 onAxle = glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), vec3(0, 0, 1));
    wheel.add(*engine::makeCylinder(0.34f, 0.24f, 16), onAxle, dark);
    // The rim is 0.26 long against the tyre's 0.24, so it stands out 1 cm at each end instead of
    // sharing the tyre's end faces.
    wheel.add(*engine::makeCylinder(0.2f, 0.26f, 8), onAxle, rim);
    const auto parts = wheel.build("Wheel");
    for (const auto& model : car.wheelModels)
        addLooks(scene, *model, "Tyre", parts);
}

}  // namespace

void buildDriveScene(engine::Scene& scene) {
    engine::SceneObject& look = scene.createObject("RenderSettings");
    auto& settings = look.addComponent<engine::RenderSettings>();
    settings.fog = true;
    settings.fogDensity = 0.004f;

    engine::SceneObject& sun = scene.createObject("Sun");
    sun.transform().setLocalEulerAngles({40.0f, -30.0f, 0.0f});
    auto& light = sun.addComponent<engine::Light>();
    light.setType(engine::LightType::Directional);
    light.setColour(vec4(1.0f, 0.96f, 0.88f, 1.0f));

    auto pieces = buildRoad(scene);

    engine::SceneObject& carObject = scene.createObject("Starter Car");
    // Half a lane to the positive x side of the middle line puts the car at 1.8, the centre of its
    // lane.
    carObject.transform().setPosition({kLaneWidth * 0.5f, 0.0f, 0.0f});
    auto& car = vehicle::assembleCar(carObject);
    dressCar(scene, car);

    engine::SceneObject& cameraObject = scene.createObject("Free Camera");
    auto& camera = cameraObject.addComponent<engine::Camera>();
    camera.setMain(true);
    camera.setFieldOfView(60.0f);
    // The road loop keeps the row's far end at least 1855 m ahead of the car, so with the camera
    // near the car, pieces moved to the front land beyond this 1500 m far plane.
    camera.setClipPlanes(0.3f, 1500.0f);
    auto& follow = cameraObject.addComponent<vehicle::VehicleCamera>();
    follow.playerCar = &car;
    follow.fixedCamera =
        &scene.createObject("Fixed Camera Spot").addComponent<vehicle::FixedCameraSpot>();
    cameraObject.addComponent<engine::AudioListener>();

    engine::SceneObject& director = scene.createObject("Test Drive");
    auto& loop = director.addComponent<RoadLoop>();
    loop.car = &car;
    loop.pieces = std::move(pieces);
    // Must equal the spacing used in buildRoad: the loop multiplies it by the number of pieces to
    // get its 2000 m jump.
    loop.pieceLength = kPieceLength;
    director.addComponent<DriveHud>().car = &car;
}

}  // namespace test_drive
