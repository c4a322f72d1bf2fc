/*
 * Builds the objects the world tests run on: a controller with its stored mode, a camera, lane
 * markers, car templates, a traffic pool and road pieces. Most are made in the active scene, while
 * cars are made among the engine's templates and handed to pool in a frequency list. pool turns
 * bare lane positions into markers through lanes and switches its object on once the component is
 * filled in. Road strips and roadMask look layers up by name and rely on the constructor having
 * registered them.
 */
#include "gameplay_world/world_fixture.h"

#include "gameplay/settings/game_layers.h"
#include "saved_state/keys.h"

namespace world_test {

namespace {
// One material serves each strip: the static is made on the first call and kept until the process
// ends.
std::shared_ptr<engine::Material> plainMaterial() {
    static auto material = std::make_shared<engine::Material>(engine::ShaderKind::Lit,
                                                              engine::Vec4(0.3f, 0.3f, 0.3f, 1));
    return material;
}

void addStrip(engine::SceneObject& parent, const char* name, const char* layer, engine::Vec2 size,
              float x) {
    engine::SceneObject& strip = parent.scene()->createObject(name, &parent.transform());
    // The lookup result is dereferenced unchecked, so the layer name has to be a registered one.
    strip.setLayer(*gameplay::gameLayerIndex(layer));
    strip.transform().setLocalPosition({x, 0.0f, 0.0f});
    strip.addComponent<engine::MeshFilter>().setMesh(engine::makePlane(size));
    strip.addComponent<engine::MeshRenderer>().setSharedMaterial(plainMaterial());
}

engine::Ref<engine::Light> addLamp(engine::SceneObject& car, const char* name, engine::Vec3 at) {
    engine::SceneObject& lamp = car.scene()->createObject(name, &car.transform());
    lamp.transform().setLocalPosition(at);
    auto& light = lamp.addComponent<engine::Light>();
    // Lamps start dark, so any light a test sees was raised by the code it runs.
    light.setIntensity(0.0f);
    return &light;
}
}  // namespace

WorldFixture::WorldFixture() {
    runner.setFrameSeconds(kFrame);
    gameplay::registerGameLayers();
    engine.addScene("Empty", [](engine::Scene&) {});
}

gameplay::VX_GamePlayHandler& WorldFixture::controller(int mode) {
    // Stored before the handler is created, so the mode is in the prefs whenever the handler reads
    // it.
    engine.prefs().setInt(std::string(saved_state::keys::kSelectedModeIndex), mode);
    return make("Gameplay Controller").addComponent<gameplay::VX_GamePlayHandler>();
}

engine::SceneObject& WorldFixture::reference(float z) {
    engine::SceneObject& camera = make("VX_CarCamera");
    camera.transform().setPosition({0.0f, 2.0f, z});
    return camera;
}

std::vector<engine::Ref<engine::Transform>> WorldFixture::lanes(const std::vector<float>& xs) {
    std::vector<engine::Ref<engine::Transform>> markers;
    for (float x : xs) {
        engine::SceneObject& marker = make("Lane");
        marker.transform().setPosition({x, 0.0f, 0.0f});
        markers.emplace_back(&marker.transform());
    }
    return markers;
}

engine::SceneObject& WorldFixture::trafficTemplate(const std::string& name, const BodyBox& box,
                                                   float topSpeed) {
    engine::SceneObject& car = engine.templates().createObject(name);
    auto& body = car.addComponent<engine::BoxCollider>();
    body.setSize(box.size);
    body.setCenter(box.centre);
    car.addComponent<engine::Rigidbody>().setUseGravity(false);
    auto& traffic = car.addComponent<gameplay::VX_TrafficCar>();
    traffic.maximumSpeed = topSpeed;
    // Lamps sit on the faces of the body box: the default 2 x 1.4 x 4 box centred at z 0 gives
    // half 1, front 2 and rear -2.
    const float half = box.size.x * 0.5f;
    const float front = box.centre.z + box.size.z * 0.5f;
    const float rear = box.centre.z - box.size.z * 0.5f;
    // The order fixes the signal indices: 0 and 1 are front and rear at negative x, 2 and 3 front
    // and rear at positive x.
    for (float side : {-1.0f, 1.0f}) {
        traffic.signalLights.push_back(addLamp(car, "Signal", {side * half, 0.8f, front}));
        traffic.signalLights.push_back(addLamp(car, "Signal", {side * half, 0.8f, rear}));
    }
    traffic.brakeLights.push_back(addLamp(car, "Brake", {0.0f, 0.8f, rear}));
    traffic.headLights.push_back(addLamp(car, "Head", {0.0f, 0.8f, front}));
    engine::SceneObject& wheel = engine.templates().createObject("Wheel", &car.transform());
    traffic.wheelModels.emplace_back(&wheel.transform());
    return car;
}

gameplay::VX_TrafficPooling& WorldFixture::pool(const std::vector<float>& laneXs,
                                                const std::vector<gameplay::TrafficCars>& cars) {
    auto markers = lanes(laneXs);
    engine::SceneObject& object = engine.createObject("Traffic");
    // Kept inactive while lines and trafficCars are filled in, so that the component does not
    // start up with empty lists.
    object.setActive(false);
    auto& traffic = object.addComponent<gameplay::VX_TrafficPooling>();
    traffic.lines = std::move(markers);
    traffic.trafficCars = cars;
    object.setActive(true);
    return traffic;
}

engine::SceneObject& WorldFixture::roadTemplate(const std::string& name, float length, float z) {
    engine::SceneObject& piece = make(name);
    piece.transform().setPosition({3.0f, 0.0f, z});
    addStrip(piece, "Asphalt", "Road", {20.0f, length}, 0.0f);
    // Larger than the asphalt on purpose: for a length of 100 it measures 160, so a length taken
    // from the whole piece instead of its road layer comes out wrong.
    addStrip(piece, "Scenery", "Scenery", {40.0f, length * 1.6f}, 40.0f);
    return piece;
}

std::uint32_t WorldFixture::roadMask() {
    return engine::layerBit(*gameplay::gameLayerIndex("Road"));
}

}  // namespace world_test
