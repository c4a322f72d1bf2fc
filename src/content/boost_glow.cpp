#include "content/boost_glow.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "content/palette.h"
#include "platform/vehicle.h"

namespace content {

namespace {

constexpr int kAround = 10;
constexpr int kAlong = 7;
constexpr int kShadeRows = 16;
// Texture columns: the hot core and the sheath round it.
constexpr float kCoreColumn = 0.25f;
constexpr float kSheathColumn = 0.75f;

// A flame's width at `t` of its length (0 the mouth, 1 the tip) as a share of
// its widest: full just out of the pipe, then narrowing to a point.
float widthAt(float t) {
    return (1.0f - t) * (1.0f + 1.2f * t);
}

struct FlameMesh {
    std::vector<glm::vec3> positions, normals;
    std::vector<glm::vec2> uvs;
    std::vector<std::uint32_t> indices;

    // A teardrop from `mouth` back along -z, `length` long and `radius` at
    // its widest, rounded shut at the mouth; `column` picks its colours.
    void addTeardrop(glm::vec3 mouth, float radius, float length, float column) {
        const auto first = static_cast<std::uint32_t>(positions.size());
        for (int j = 0; j <= kAlong; ++j) {
            const float t = static_cast<float>(j) / kAlong;
            for (int i = 0; i <= kAround; ++i) {
                const float a = glm::two_pi<float>() * static_cast<float>(i) / kAround;
                const glm::vec3 out(std::cos(a), std::sin(a), 0.0f);
                positions.push_back(mouth + out * (radius * widthAt(t)) +
                                    glm::vec3(0.0f, 0.0f, -t * length));
                normals.push_back(out);
                uvs.emplace_back(column, t);
            }
        }
        const auto at = [&](int i, int j) {
            return first + static_cast<std::uint32_t>(j * (kAround + 1) + i);
        };
        for (int j = 0; j < kAlong; ++j) {
            for (int i = 0; i < kAround; ++i) {
                indices.insert(indices.end(), {at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i, j),
                                               at(i + 1, j + 1), at(i + 1, j)});
            }
        }
        const auto nose = static_cast<std::uint32_t>(positions.size());
        positions.push_back(mouth + glm::vec3(0.0f, 0.0f, radius * 0.3f));
        normals.emplace_back(0.0f, 0.0f, 1.0f);
        uvs.emplace_back(column, 0.0f);
        for (int i = 0; i < kAround; ++i)
            indices.insert(indices.end(), {nose, at(i, 0), at(i + 1, 0)});
    }
};

// Along the flame (rows from the mouth to the tip): the core white-blue
// going blue, the sheath blue going deep blue, both fading out at the tip.
std::shared_ptr<engine::Texture2D> flameShades() {
    auto shades = std::make_shared<engine::Texture2D>(2, kShadeRows);
    for (int row = 0; row < kShadeRows; ++row) {
        const float t = (static_cast<float>(row) + 0.5f) / kShadeRows;
        const float fade = (1.0f - t) * (1.0f - t);
        const glm::vec3 core = glm::mix(glm::vec3(0.9f, 0.97f, 1.0f), glm::vec3(0.25f, 0.5f, 1.0f),
                                        std::min(1.0f, t * 1.6f));
        const glm::vec3 sheath =
            glm::mix(glm::vec3(0.2f, 0.45f, 1.0f), glm::vec3(0.05f, 0.1f, 0.7f), t);
        shades->setPixel(0, row, glm::vec4(core, fade));
        shades->setPixel(1, row, glm::vec4(sheath, fade * 0.7f));
    }
    shades->setWrap(engine::TextureWrap::Clamp);
    return shades;
}

// Every mouth's flame, one metre long (the object stretches it), in the
// space of an object at the mouths' height and depth.
std::shared_ptr<engine::Mesh> flameMesh(const ExhaustMouths& exhausts) {
    FlameMesh built;
    for (const glm::vec3& mouth : exhausts.mouths) {
        const glm::vec3 across(mouth.x, 0.0f, 0.0f);
        built.addTeardrop(across, exhausts.radius * 1.6f, 1.0f, kSheathColumn);
        built.addTeardrop(across, exhausts.radius * 0.8f, 0.55f, kCoreColumn);
    }
    auto mesh = std::make_shared<engine::Mesh>(BoostGlow::kFlameName);
    mesh->setData(std::move(built.positions), std::move(built.normals), std::move(built.uvs),
                  std::move(built.indices));
    return mesh;
}

}  // namespace

void BoostGlow::lateUpdate() {
    if (!car_)
        car_ = getComponent<vehicle::VehicleController>();
    const vehicle::VehicleController* car = car_.get();
    if (!car || !flame)
        return;
    const float boost = car->boostInput - 1.0f;  // 0 none .. 1 full
    const bool shows = boost > 0.0f && car->engineRunning;
    flame->setEnabled(shows);
    if (!shows)
        return;
    // Its own numbers: the game's random sequence stays the game's.
    static std::minstd_rand random(7);
    const float flicker = std::uniform_real_distribution<float>(0.75f, 1.1f)(random);
    const float length = kFullLength * (0.4f + 0.6f * boost) * flicker;
    flame->transform().setLocalScale({1.0f, 1.0f, length});
}

void addBoostGlow(engine::SceneObject& car, const ExhaustMouths& exhausts) {
    static const auto material = [] {
        auto m = additiveMaterial("Boost Flame", glm::vec4(1.0f));
        m->setTexture("_MainTex", flameShades());
        return m;
    }();
    const auto outer =
        std::max_element(exhausts.mouths.begin(), exhausts.mouths.end(),
                         [](const glm::vec3& a, const glm::vec3& b) { return a.x < b.x; });
    if (outer == exhausts.mouths.end())
        throw std::invalid_argument("a boost flame needs an exhaust mouth");
    engine::SceneObject& object =
        car.scene()->createObject(BoostGlow::kFlameName, &car.transform());
    object.transform().setLocalPosition({0.0f, outer->y, outer->z});
    object.addComponent<engine::MeshFilter>().setMesh(flameMesh(exhausts));
    auto& renderer = object.addComponent<engine::MeshRenderer>();
    renderer.setSharedMaterial(material);
    renderer.setEnabled(false);
    auto& glow = car.addComponent<BoostGlow>();
    glow.flame = &renderer;
    glow.exhaust = *outer;
}

}  // namespace content
