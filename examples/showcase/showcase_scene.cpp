/*
 * Builds the showcase's scene in code. The road, car, props, sky and camera go into the scene
 * passed in, through small helpers that create an object, place it and attach its components. The
 * interface is made last, through engine functions that take no scene, and its widgets are handed
 * to a ShowcaseLabel, which reacts to the button and slider at run time. Objects that look alike
 * share one mesh and one material.
 */
#include "showcase_scene.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/audio.h"
#include "platform/engine/render.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/ui.h"
#include "showcase_label.h"

namespace showcase {
namespace {

using engine::Material;
using engine::ShaderKind;
using glm::vec3;
using glm::vec4;

constexpr int kCarLayer = 8;

// A shininess of 0 leaves _Shininess unset, so the material keeps what it starts with rather than
// a stored zero.
std::shared_ptr<Material> material(ShaderKind kind, vec4 colour, float shininess = 0.0f) {
    auto m = std::make_shared<Material>(kind, colour);
    if (shininess > 0.0f)
        m->setFloat("_Shininess", shininess);
    return m;
}

// Dark asphalt with a fine grain.
std::shared_ptr<engine::Texture2D> asphaltTexture() {
    auto texture = std::make_shared<engine::Texture2D>(128, 128);
    std::uint32_t seed = 12345;
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            // A linear congruential generator with a fixed seed, so the texture is the same on
            // every run. The product wraps modulo 2^32, which is well defined for unsigned values.
            seed = seed * 1664525u + 1013904223u;
            // Takes the top byte because the low bits of such a generator repeat after short
            // cycles. The grain runs from 0.85 to 1.15, so the grey lies between about 0.29 and
            // 0.39.
            const float grain = 0.85f + 0.3f * static_cast<float>(seed >> 24) / 255.0f;
            texture->setPixel(x, y, vec4(vec3(0.34f * grain), 1.0f));
        }
    }
    return texture;
}

// The position is local to the parent when one is given. Returns the object so that callers can
// chain a rotation or a layer.
engine::SceneObject& meshObject(engine::Scene& scene, const char* name,
                                std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<Material> mat,
                                vec3 position, engine::Transform* parent = nullptr) {
    engine::SceneObject& object = scene.createObject(name, parent);
    object.transform().setLocalPosition(position);
    object.addComponent<engine::MeshFilter>().setMesh(std::move(mesh));
    object.addComponent<engine::MeshRenderer>().setSharedMaterial(std::move(mat));
    return object;
}

engine::Light& lamp(engine::Scene& scene, const char* name, vec3 position, vec4 colour,
                    float intensity, float range, float glow, engine::Transform* parent = nullptr) {
    engine::SceneObject& object = scene.createObject(name, parent);
    object.transform().setLocalPosition(position);
    auto& light = object.addComponent<engine::Light>();
    light.setType(engine::LightType::Point);
    light.setColour(colour);
    light.setIntensity(intensity);
    light.setRange(range);
    light.setGlowSize(glow);
    return light;
}

// A low-poly car: body, cabin and wheels combined into one mesh per material.
void buildCar(engine::Scene& scene) {
    auto paint = material(ShaderKind::Paint, vec4(0.78f, 0.08f, 0.06f, 1.0f));
    paint->setName("Paint");
    paint->setColour("_ReflectColor", vec4(0.45f, 0.45f, 0.5f, 1.0f));
    auto glass = material(ShaderKind::Paint, vec4(0.05f, 0.07f, 0.1f, 1.0f));
    glass->setName("Glass");
    auto tyre = material(ShaderKind::Lit, vec4(0.08f, 0.08f, 0.08f, 1.0f));
    tyre->setName("Tyre");

    engine::MeshBuilder builder;
    const auto body = engine::makeBevelledBox({1.8f, 0.55f, 4.2f}, 0.12f);
    const auto cabin = engine::makeBevelledBox({1.5f, 0.5f, 2.1f}, 0.14f);
    const auto wheel = engine::makeCylinder(0.36f, 0.28f, 14);
    builder.add(*body, glm::translate(glm::mat4(1.0f), {0.0f, 0.67f, 0.0f}), paint);
    // The cabin's underside is at 1.19 - 0.25 = 0.94 and the body's top at 0.67 + 0.275 = 0.945,
    // so they overlap slightly and leave no gap.
    builder.add(*cabin, glm::translate(glm::mat4(1.0f), {0.0f, 1.19f, -0.25f}), glass);
    for (float x : {-0.86f, 0.86f}) {
        for (float z : {-1.35f, 1.35f}) {
            // The rotation acts first: it lays the cylinder's upright axis along x, then the
            // translation moves it into place. The height 0.36 equals the wheel's radius, so the
            // tyre touches the road at y = 0.
            const glm::mat4 placed = glm::rotate(glm::translate(glm::mat4(1.0f), {x, 0.36f, z}),
                                                 glm::radians(90.0f), {0.0f, 0.0f, 1.0f});
            builder.add(*wheel, placed, tyre);
        }
    }
    engine::SceneObject& car = scene.createObject(kCarName);
    car.transform().setLocalEulerAngles({0.0f, 25.0f, 0.0f});
    // Parts sit at the car's origin because the builder was given their offsets. Each one carries
    // the car layer, which the shadow projector below leaves out, and takes its material's name,
    // so the names set above matter.
    for (const auto& part : builder.build("Car")) {
        meshObject(scene, part.material->name().c_str(), part.mesh, part.material, vec3(0.0f),
                   &car.transform())
            .setLayer(kCarLayer);
    }
    const vec4 headlight(1.0f, 0.95f, 0.8f, 1.0f), brake(1.0f, 0.1f, 0.05f, 1.0f);
    for (float x : {-0.62f, 0.62f}) {
        lamp(scene, "Headlight", {x, 0.72f, 2.12f}, headlight, 0.8f, 6.0f, 0.45f, &car.transform());
        lamp(scene, "BrakeLight", {x, 0.76f, -2.12f}, brake, 0.4f, 2.0f, 0.35f, &car.transform());
    }
    // A soft shadow under the car.
    engine::SceneObject& shadow = scene.createObject("CarShadow", &car.transform());
    // Looks straight down from 3 above the road. The far plane at 4 lies beyond the road; one
    // nearer than 3 would lose the shadow.
    shadow.transform().setLocalPosition({0.0f, 3.0f, 0.0f});
    shadow.transform().setLocalEulerAngles({90.0f, 0.0f, 0.0f});
    auto& projector = shadow.addComponent<engine::Projector>();
    projector.setOrthographic(true);
    projector.setOrthographicSize(2.6f);
    projector.setAspectRatio(0.55f);
    projector.setClipPlanes(0.1f, 4.0f);
    projector.setMaterial(material(ShaderKind::Lit, vec4(0.0f, 0.0f, 0.0f, 0.7f)));
    projector.setIgnoreLayers(1u << kCarLayer);  // the shadow falls on the road, not the car
}

void buildRoad(engine::Scene& scene) {
    auto asphalt = material(ShaderKind::Lit, vec4(1.0f));
    asphalt->setTexture("_MainTex", asphaltTexture());
    asphalt->setTextureScale("_MainTex", {120.0f, 120.0f});
    meshObject(scene, "Ground", engine::makePlane({600.0f, 600.0f}, {8, 8}), asphalt, vec3(0.0f));
    auto paintLine = material(ShaderKind::Lit, vec4(0.9f, 0.9f, 0.85f, 1.0f));
    // At 0.02 thick and centred at 0.01, a dash rests on the ground with its top just above it, so
    // the two surfaces do not fight for depth.
    const auto dash = engine::makeBox({0.15f, 0.02f, 2.5f});
    // 17 dashes a side, 6 apart; the left row runs from z = -48 to 48, and the right one is
    // shifted by half a spacing, so it starts at -45.
    for (int i = -8; i <= 8; ++i) {
        meshObject(scene, "LaneDash", dash, paintLine, {-2.6f, 0.01f, i * 6.0f});
        meshObject(scene, "LaneDash", dash, paintLine, {2.6f, 0.01f, i * 6.0f + 3.0f});
    }
}

void buildProps(engine::Scene& scene) {
    auto crate = material(ShaderKind::Lit, vec4(0.95f, 0.55f, 0.12f, 1.0f), 16.0f);
    auto pillar = material(ShaderKind::Lit, vec4(0.2f, 0.45f, 0.85f, 1.0f), 24.0f);
    auto block = material(ShaderKind::Lit, vec4(0.25f, 0.7f, 0.35f, 1.0f));
    auto glowRing = material(ShaderKind::Lit, vec4(0.1f, 0.1f, 0.1f, 1.0f));
    glowRing->setEmission(vec4(0.2f, 0.9f, 1.0f, 1.0f));
    const auto crateMesh = engine::makeBevelledBox({1.2f, 1.2f, 1.2f}, 0.1f);
    meshObject(scene, "Crate", crateMesh, crate, {-4.2f, 0.6f, 1.5f});
    // Stacked: the lower crate's top is at 0.6 + 0.6 = 1.2, and this one's centre is half a crate
    // higher.
    meshObject(scene, "Crate", crateMesh, crate, {-4.0f, 1.8f, 1.6f})
        .transform()
        .setLocalEulerAngles({0.0f, 30.0f, 0.0f});
    meshObject(scene, "Pillar", engine::makeCylinder(0.5f, 4.0f, 16), pillar, {4.5f, 2.0f, 3.0f});
    // Slightly wider than the pillar, 0.56 against 0.5, so the glowing band shows outside it.
    meshObject(scene, "Ring", engine::makeCylinder(0.56f, 0.15f, 16), glowRing, {4.5f, 3.4f, 3.0f});
    meshObject(scene, "Block", engine::makeBox({1.5f, 0.8f, 1.5f}), block, {3.8f, 0.4f, -2.5f})
        .transform()
        .setLocalEulerAngles({0.0f, -20.0f, 0.0f});

    lamp(scene, "WarmLamp", {-3.0f, 2.5f, -1.0f}, vec4(1.0f, 0.6f, 0.25f, 1.0f), 1.6f, 9.0f, 0.6f)
        .sceneObject()
        .addComponent<engine::LensFlare>()
        .setBrightness(0.35f);
    lamp(scene, "CoolLamp", {3.0f, 3.0f, 1.0f}, vec4(0.35f, 0.6f, 1.0f, 1.0f), 1.4f, 9.0f, 0.6f);
}

void buildSkyAndCamera(engine::Scene& scene) {
    engine::SceneObject& look = scene.createObject("RenderSettings");
    auto& settings = look.addComponent<engine::RenderSettings>();
    settings.fog = true;
    settings.fogMode = engine::FogMode::ExponentialSquared;
    // Squared fog leaves exp(-(0.025 * d)^2) of a surface's colour: about 37% at 40 units and
    // practically nothing at the camera's far plane of 300, so the cut edge of the ground does not
    // show.
    settings.fogDensity = 0.025f;
    // Distant ground fades into the sky's horizon colour. The value is taken here, so skyHorizon
    // has to be set before this line if it is ever changed.
    settings.fogColour = settings.skyHorizon;
    settings.ambientLight = vec4(0.3f, 0.32f, 0.38f, 1.0f);

    engine::SceneObject& sun = scene.createObject("Sun");
    sun.transform().setLocalEulerAngles({45.0f, -35.0f, 0.0f});
    auto& sunLight = sun.addComponent<engine::Light>();
    sunLight.setType(engine::LightType::Directional);
    sunLight.setColour(vec4(1.0f, 0.96f, 0.88f, 1.0f));
    sunLight.setIntensity(0.9f);

    engine::SceneObject& cameraObject = scene.createObject("MainCamera");
    cameraObject.transform().setLocalPosition({2.5f, 3.4f, -8.5f});
    cameraObject.transform().lookAt({0.0f, 0.8f, 0.5f});
    auto& camera = cameraObject.addComponent<engine::Camera>();
    camera.setMain(true);
    camera.setFieldOfView(55.0f);
    camera.setClipPlanes(0.1f, 300.0f);
    cameraObject.addComponent<engine::FlareLayer>();

    cameraObject.addComponent<engine::AudioListener>();
}

// Places an element by its top left corner, in reference pixels from the
// screen's top left.
void placeTopLeft(engine::RectTransform& rect, glm::vec2 topLeft, glm::vec2 size) {
    // Interface coordinates run upwards, so (0, 1) is the top left corner and y is negated: the
    // caption's (40, 40) becomes (40, -40). With both anchors at one point, sizeDelta is the full
    // size, 480 by 70 for the caption.
    rect.anchorMin = rect.anchorMax = rect.pivot = {0.0f, 1.0f};
    rect.anchoredPosition = {topLeft.x, -topLeft.y};
    rect.sizeDelta = size;
}

void buildInterface() {
    using Label = ShowcaseLabel;
    engine::SceneObject& canvas = engine::createCanvas("Interface").sceneObject();

    engine::Image& box = engine::createImage(canvas, "Caption", Label::kIdleBox);
    placeTopLeft(*box.getComponent<engine::RectTransform>(), {Label::kLeft, Label::kTop},
                 {Label::kRight - Label::kLeft, Label::kBottom - Label::kTop});
    engine::Text& caption = engine::createText(box.sceneObject(), "Text", Label::kIdleText, 28.0f);
    auto& captionRect = *caption.getComponent<engine::RectTransform>();
    captionRect.stretch();
    // In a stretched rectangle sizeDelta is added to the parent's size, so the text is 480 - 32 =
    // 448 wide.
    captionRect.sizeDelta = {-32.0f, 0.0f};  // 16 pixels in from either side
    caption.colour = vec4(1.0f);
    caption.alignment = engine::TextAlign::MiddleLeft;
    caption.bold = true;
    caption.raycastTarget = false;

    engine::Text& volumeName = engine::createText(canvas, "VolumeName", "Volume", 20.0f);
    placeTopLeft(*volumeName.getComponent<engine::RectTransform>(), kVolumeNameTopLeft,
                 {90.0f, kSliderSize.y});
    volumeName.colour = vec4(1.0f);
    volumeName.alignment = engine::TextAlign::MiddleLeft;
    engine::Slider& volume = engine::createSlider(canvas, "Volume");
    placeTopLeft(*volume.getComponent<engine::RectTransform>(), kSliderTopLeft, kSliderSize);
    volume.setValue(kStartVolume);

    engine::Button& button = engine::createButton(canvas, "Play", "Play sound");
    placeTopLeft(*button.getComponent<engine::RectTransform>(), kButtonTopLeft, kButtonSize);
    // Enter can reach the button from the start; ShowcaseLabel::update brings the selection back
    // whenever it moves elsewhere.
    engine::ui().select(&button);

    auto& click = box.sceneObject().addComponent<engine::AudioSource>();
    click.playOnAwake = false;
    click.clip = engine::synth::toClip(
        "Click", engine::synth::shaped(engine::synth::sine(880.0f, 0.08f, 0.6f),
                                       {0.002f, 0.0f, 1.0f, 0.06f}));

    // The label reaches the widgets and the sound only through these references, and its methods
    // pass over one that is null.
    auto& label = box.sceneObject().addComponent<ShowcaseLabel>();
    label.box = &box;
    label.caption = &caption;
    label.button = &button;
    label.volume = &volume;
    label.click = &click;
}

}  // namespace

void buildShowcaseScene(engine::Scene& scene) {
    buildRoad(scene);
    buildCar(scene);
    buildProps(scene);
    buildSkyAndCamera(scene);
    buildInterface();
}

}  // namespace showcase
