/*
 * Builds a wheel template for each catalog entry out of two child objects, a tyre and a rim. All
 * wheels share one tyre mesh and material, while each rim is assembled from cylinders and bars
 * following a row of the design table. The entry's position in the catalog picks the row, and its
 * wheel name becomes the template's name.
 */
#include "content/wheel_sets.h"

#include <glm/gtc/matrix_transform.hpp>

#include "content/car_looks.h"
#include "content/palette.h"
#include "gameplay/settings/vx_wheels.h"
#include "platform/engine.h"
#include "platform/engine/render.h"

namespace content {

namespace {

// Spokes radiating from the hub, each a bar across the rim's face.
struct RimDesign {
    const char* name;
    glm::vec4 colour;
    int spokes;
    float spokeWidth;
    float twist;         // degrees each spoke leans about its own length
    bool pairs = false;  // split spokes: two thin bars per spoke
    float disc = 0.0f;   // radius of a solid disc under the spokes (0: none)
};

// Against a tyre 1 unit wide this leaves 0.02 showing on each side.
constexpr float kRimWidth = 1.04f;  // stands out of the tyre's sides
constexpr float kRimRadius = 0.33f;

RimDesign design(std::size_t index) {
    const RimDesign designs[] = {
        {"Steel Rim", {0.62f, 0.63f, 0.66f, 1.0f}, 8, 0.05f, 0.0f, false, 0.3f},
        {"Five Spoke Rim", {0.82f, 0.83f, 0.86f, 1.0f}, 5, 0.12f, 0.0f},
        {"Mesh Rim", {0.85f, 0.68f, 0.3f, 1.0f}, 12, 0.035f, 0.0f, false, 0.12f},
        {"Turbine Rim", {0.92f, 0.92f, 0.9f, 1.0f}, 9, 0.1f, 35.0f},
        {"Split Spoke Rim", {0.12f, 0.12f, 0.14f, 1.0f}, 6, 0.045f, 0.0f, true},
        {"Blade Rim", {0.75f, 0.12f, 0.08f, 1.0f}, 3, 0.2f, 20.0f},
    };
    // Wraps around when the catalog is longer than the table: index 6 gets the steel rim again.
    // Reordering the catalog therefore changes which rim a wheel gets.
    return designs[index % std::size(designs)];
}

// The parts differ slightly in width so that their faces never share a plane: hub 1.06, spokes
// 1.04, disc 1.03, barrel 1.01. Each one shows in front of the next, and all of them in front of
// the tyre.
std::shared_ptr<engine::Mesh> rimMesh(const RimDesign& d,
                                      const std::shared_ptr<engine::Material>& material) {
    engine::MeshBuilder rim;
    const glm::mat4 axleAlongX =
        glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(0.0f, 0.0f, 1.0f));
    rim.add(*engine::makeCylinder(0.1f, kRimWidth + 0.02f, 10), axleAlongX, material);
    if (d.disc > 0.0f)
        rim.add(*engine::makeCylinder(d.disc, kRimWidth - 0.01f, 14), axleAlongX, material);
    rim.add(*engine::makeCylinder(kRimRadius, kRimWidth - 0.03f, 16), axleAlongX, material);
    // A bar is 0.27 long and centred 0.1815 from the axle, so it runs from about 0.05, inside the
    // hub, to about 0.32, just short of the rim's edge.
    const auto bar = engine::makeBox({kRimWidth, kRimRadius - 0.06f, d.spokeWidth});
    for (int i = 0; i < d.spokes; ++i) {
        const float angle = 360.0f * static_cast<float>(i) / static_cast<float>(d.spokes);
        const glm::mat4 around =
            glm::rotate(glm::mat4(1.0f), glm::radians(angle), glm::vec3(1.0f, 0.0f, 0.0f));
        // Split spokes sit 0.04 to either side of the centre line; with bars 0.045 wide that
        // leaves a gap of 0.035 between them.
        const float offsets[2] = {d.pairs ? -0.04f : 0.0f, 0.04f};
        for (int bars = 0; bars < (d.pairs ? 2 : 1); ++bars) {
            const float offset = offsets[bars];
            // Applied right to left: the bar leans about its own length, moves out from the axle,
            // then turns to its place around the wheel. Turning before moving out would stack all
            // the spokes in one spot.
            const glm::mat4 placed =
                around *
                glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, kRimRadius * 0.55f, offset)) *
                glm::rotate(glm::mat4(1.0f), glm::radians(d.twist), glm::vec3(0.0f, 1.0f, 0.0f));
            rim.add(*bar, placed, material);
        }
    }
    // Every part was added with the same material, and the first built piece is taken as the whole
    // rim.
    return rim.build(d.name).front().mesh;
}

void part(engine::SceneObject& wheel, const char* name, std::shared_ptr<engine::Mesh> mesh,
          std::shared_ptr<engine::Material> material) {
    engine::SceneObject& object =
        engine::runtime().templates().createObject(name, &wheel.transform());
    object.addComponent<engine::MeshFilter>().setMesh(std::move(mesh));
    object.addComponent<engine::MeshRenderer>().setSharedMaterial(std::move(material));
}

}  // namespace

void registerWheelSets() {
    const auto& catalog = gameplay::VX_Wheels::Instance().wheels;
    const auto tyre = litMaterial("Tyre", glm::vec4(0.06f, 0.06f, 0.07f, 1.0f), 8.0f);
    engine::MeshBuilder tyreShape;
    tyreShape.add(*engine::makeCylinder(0.5f, 1.0f, 16),
                  glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(0.0f, 0.0f, 1.0f)),
                  tyre);
    const auto tyreMesh = tyreShape.build("Tyre").front().mesh;
    for (std::size_t i = 0; i < catalog.size(); ++i) {
        engine::SceneObject& wheel =
            engine::runtime().templates().createObject(catalog[i].wheel.name());
        const RimDesign d = design(i);
        const auto material = litMaterial(d.name, d.colour, 60.0f);
        part(wheel, "Tyre", tyreMesh, tyre);
        part(wheel, d.name, rimMesh(d, material), material);
    }
}

}  // namespace content
