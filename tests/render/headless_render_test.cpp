// Rendering components without a GPU: bounds, projection, meshes, settings.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/render.h"
#include "support/engine_fixture.h"

namespace {

using engine::Vec3;
using testing_support::EngineFixture;

// Checks the parts of rendering that are plain computation, comparing results with values worked
// out by hand. Tests that build scene objects through the fixture use its engine, while those for
// quality, lights and render settings create an engine of their own, and the mesh and frustum
// tests need none. Two helpers carry the geometry checks: one compares vectors axis by axis, the
// other walks the triangles of a closed mesh. Headless screen size is set through static calls, so
// a test that depends on pixels sets the size it needs first.
class HeadlessRender : public EngineFixture {};

// The tolerance is absolute and applies to each axis on its own. EXPECT rather than ASSERT lets
// one failure report all the axes that are off.
void expectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Every triangle's winding must face away from the centre of a convex mesh.
void expectOutwardWinding(const engine::Mesh& mesh) {
    // The direction test needs the centre of the bounds to lie inside the mesh, so it suits one
    // convex shape and not a flat plane or several merged parts. A failed ASSERT leaves this
    // helper only; the calling test carries on with its next shape.
    const auto& p = mesh.positions();
    const auto& idx = mesh.indices();
    for (std::size_t i = 0; i < idx.size(); i += 3) {
        // The cross product is as long as twice the triangle's area, so a triangle collapsed to a
        // line gives zero and fails the strict comparisons below as well.
        const Vec3 n = glm::cross(p[idx[i + 1]] - p[idx[i]], p[idx[i + 2]] - p[idx[i]]);
        const Vec3 centroid = (p[idx[i]] + p[idx[i + 1]] + p[idx[i + 2]]) / 3.0f;
        ASSERT_GT(glm::dot(n, centroid - mesh.bounds().center), 0.0f)
            << mesh.name() << " triangle " << i / 3 << " faces inwards";
        // Stored normals agree with the winding.
        ASSERT_GT(glm::dot(n, mesh.normals()[idx[i]]), 0.0f) << mesh.name() << " normal " << i / 3;
    }
}

TEST(ProceduralMesh, ShapesAreClosedOutwardAndSized) {
    struct Case {
        std::shared_ptr<engine::Mesh> mesh;
        Vec3 size;
        std::size_t triangles;
    };
    // The cylinder has 12 side quads of two triangles and two caps of 12 triangles each, 48 in
    // all. Its radius of 0.5 gives a full width of 1 on both x and z only because 12 segments,
    // being divisible by four, can put vertices on both axes.
    const Case cases[] = {
        {engine::makeBox({2.0f, 1.0f, 4.0f}), {2.0f, 1.0f, 4.0f}, 12},
        // 6 faces, 12 bevelled edges, 8 corners.
        {engine::makeBevelledBox({2.0f, 1.0f, 4.0f}, 0.1f), {2.0f, 1.0f, 4.0f}, 12 + 24 + 8},
        // Side quads plus two fans.
        {engine::makeCylinder(0.5f, 0.3f, 12), {1.0f, 0.3f, 1.0f}, 24 + 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mesh->name());
        EXPECT_EQ(c.mesh->triangleCount(), c.triangles);
        expectNear(c.mesh->bounds().size(), c.size);
        expectOutwardWinding(*c.mesh);
    }
    // 5 by 3 cells of two triangles make 30. The last vertex carries the full texture repeat of 2
    // by 1.
    const auto plane = engine::makePlane({10.0f, 6.0f}, {5, 3}, {2.0f, 1.0f});
    EXPECT_EQ(plane->triangleCount(), 30u);
    EXPECT_EQ(plane->uvs().back(), glm::vec2(2.0f, 1.0f));
    const auto& p = plane->positions();
    const auto& idx = plane->indices();
    // In a flat mesh the line from the centre to a triangle is at right angles to the normal, so
    // the outward check would get zero. Facing up is tested instead.
    for (std::size_t i = 0; i < idx.size(); i += 3) {
        EXPECT_GT(glm::cross(p[idx[i + 1]] - p[idx[i]], p[idx[i + 2]] - p[idx[i]]).y, 0.0f);
    }
}

TEST(ProceduralMesh, RejectsBadSizes) {
    EXPECT_THROW(engine::makeBox({0.0f, 1.0f, 1.0f}), std::invalid_argument);
    // A bevel of 0.5 on both sides of a length of 1 uses up the whole side and leaves no flat
    // face.
    EXPECT_THROW(engine::makeBevelledBox({1.0f, 1.0f, 1.0f}, 0.5f), std::invalid_argument);
    EXPECT_THROW(engine::makeCylinder(1.0f, 1.0f, 2), std::invalid_argument);
    EXPECT_THROW(engine::makePlane({1.0f, 1.0f}, {0, 1}), std::invalid_argument);
    engine::Mesh mesh("Broken");
    // There is one vertex, so index 1 is out of range although the index count is a valid multiple
    // of three.
    EXPECT_THROW(mesh.setData({Vec3(0.0f)}, {}, {}, {0, 0, 1}), std::invalid_argument);
}

TEST(MeshBuilder, OneMeshPerMaterialKeepingPlacementAndWinding) {
    // Both materials are default built and equal in content, so getting two parts shows that the
    // builder groups by material identity.
    auto red = std::make_shared<engine::Material>();
    auto black = std::make_shared<engine::Material>();
    const auto box = engine::makeBox(Vec3(1.0f));
    engine::MeshBuilder builder;
    builder.add(*box, glm::translate(glm::mat4(1.0f), {5.0f, 0.0f, 0.0f}), red);
    builder.add(*box, glm::mat4(1.0f), black);
    // Mirrored: the triangles must still face outwards.
    builder.add(
        *box, glm::scale(glm::translate(glm::mat4(1.0f), {-5.0f, 0.0f, 0.0f}), {-1.0f, 2.0f, 1.0f}),
        red);
    // Parts come in the order their materials were first added: red, then black, with the later
    // red box joining the first part.
    const auto parts = builder.build("Car");
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].material, red);
    EXPECT_EQ(parts[1].material, black);
    EXPECT_EQ(parts[0].mesh->triangleCount(), 24u);
    // The boxes span x from 4.5 to 5.5 and from -5.5 to -4.5, and the y scale of 2 stretches the
    // mirrored one to -1 and 1.
    expectNear(parts[0].mesh->bounds().min(), {-5.5f, -1.0f, -0.5f});
    expectNear(parts[0].mesh->bounds().max(), {5.5f, 1.0f, 0.5f});
    const auto& p = parts[0].mesh->positions();
    const auto& idx = parts[0].mesh->indices();
    const auto& n = parts[0].mesh->normals();
    // The red part is two separate boxes, whose inner sides face the common centre, so winding is
    // compared with the stored normals. Mirroring reverses the winding, and without a matching
    // swap of indices the third box would fail here.
    for (std::size_t i = 0; i < idx.size(); i += 3) {
        ASSERT_GT(
            glm::dot(glm::cross(p[idx[i + 1]] - p[idx[i]], p[idx[i + 2]] - p[idx[i]]), n[idx[i]]),
            0.0f);
    }
    EXPECT_THROW(builder.add(*box, glm::mat4(1.0f), nullptr), std::invalid_argument);
}

TEST_F(HeadlessRender, WorldBoundsFollowMeshAndPlacement) {
    auto& object = make("Crate");
    auto& filter = object.addComponent<engine::MeshFilter>();
    filter.setMesh(engine::makeBox({2.0f, 1.0f, 4.0f}));
    auto& renderer = object.addComponent<engine::MeshRenderer>();
    object.transform().setPosition({10.0f, 0.0f, 0.0f});
    // A quarter turn about y swaps the x and z sizes, so 2 by 1 by 4 becomes 4 by 1 by 2.
    object.transform().setEulerAngles({0.0f, 90.0f, 0.0f});
    expectNear(renderer.worldBounds().center, {10.0f, 0.0f, 0.0f});
    expectNear(renderer.worldBounds().size(), {4.0f, 1.0f, 2.0f});
    // A parent's move and scale reach the cached bounds.
    auto& parent = make("Truck");
    // The parent sits at the origin with no turn or scale, so attaching moves nothing. Scaling it
    // by 2 then doubles both the size and the offset, taking the centre from x 10 to 20.
    object.transform().setParent(&parent.transform(), true);
    parent.transform().setLocalScale({2.0f, 2.0f, 2.0f});
    expectNear(renderer.worldBounds().size(), {8.0f, 2.0f, 4.0f});
    expectNear(renderer.worldBounds().center, {20.0f, 0.0f, 0.0f});
    // A changed mesh too.
    filter.mesh()->setData({Vec3(0.0f), Vec3(1.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 1.0f)}, {}, {},
                           {0, 1, 2});
    EXPECT_NEAR(renderer.worldBounds().size().y, 0.0f, 1e-4f);
    // Without a mesh: a point at the object.
    filter.setMesh(nullptr);
    EXPECT_EQ(renderer.worldBounds().extents, Vec3(0.0f));
}

TEST_F(HeadlessRender, CameraProjectsWorldPointsToScreenPixels) {
    engine::Screen::setHeadlessSize(1280, 720);
    auto& object = make("Camera");
    auto& camera = object.addComponent<engine::Camera>();
    // The angle is vertical: half of it is 45 degrees, so at depth 10 the view reaches 10 up and
    // 10 times the aspect sideways. Half of that to the left and down lands at pixel 320, 180.
    camera.setFieldOfView(90.0f);
    EXPECT_EQ(engine::Camera::main(), &camera);
    struct Case {
        Vec3 world;
        Vec3 screen;  // x, y from the bottom left; z distance in front
    };
    const float aspect = 1280.0f / 720.0f;
    const Case cases[] = {
        {{0.0f, 0.0f, 10.0f}, {640.0f, 360.0f, 10.0f}},
        {{0.0f, 10.0f, 10.0f}, {640.0f, 720.0f, 10.0f}},            // top edge at 45 degrees up
        {{10.0f * aspect, 0.0f, 10.0f}, {1280.0f, 360.0f, 10.0f}},  // right edge
        {{-5.0f * aspect, -5.0f, 10.0f}, {320.0f, 180.0f, 10.0f}},
    };
    for (const auto& c : cases)
        expectNear(camera.worldToScreenPoint(c.world), c.screen, 0.05f);
    // Depth keeps its sign, which is how a caller can tell a point behind the camera from one in
    // front.
    EXPECT_LT(camera.worldToScreenPoint({0.0f, 0.0f, -5.0f}).z, 0.0f);

    // The camera's own placement, and a ray back through the pixel.
    object.transform().setPosition({0.0f, 2.0f, -10.0f});
    object.transform().setEulerAngles({0.0f, 90.0f, 0.0f});  // looking along +x
    const Vec3 target(20.0f, 2.0f, -10.0f);
    expectNear(camera.worldToScreenPoint(target), {640.0f, 360.0f, 20.0f}, 0.05f);
    const Vec3 point(15.0f, 4.0f, -7.0f);
    const Vec3 screen = camera.worldToScreenPoint(point);
    const engine::Ray ray = camera.screenPointToRay({screen.x, screen.y});
    // The direction is measured from the ray's own origin, so the check holds wherever along the
    // line the ray starts. A dot product above 0.99999 allows about a quarter of a degree.
    const Vec3 toPoint = glm::normalize(point - ray.origin);
    EXPECT_GT(glm::dot(toPoint, ray.direction), 0.99999f);

    // A viewport on the right half keeps its pixels there.
    camera.setViewport({0.5f, 0.0f, 0.5f, 1.0f});
    // The viewport starts at pixel 640 and is 640 wide, so its middle is at 640 + 320 = 960.
    EXPECT_NEAR(camera.worldToScreenPoint(target).x, 960.0f, 0.05f);
    EXPECT_THROW(camera.setViewport({1.0f, 0.0f, 0.5f, 1.0f}), std::invalid_argument);
    EXPECT_THROW(camera.setClipPlanes(5.0f, 1.0f), std::invalid_argument);
}

TEST_F(HeadlessRender, HeadlessScreenSizeIsSettable) {
    engine::Screen::setHeadlessSize(800, 600);
    auto& camera = make("Camera").addComponent<engine::Camera>();
    EXPECT_EQ(engine::Screen::width(), 800);
    EXPECT_FALSE(engine::Screen::hasWindow());
    EXPECT_NEAR(camera.worldToScreenPoint({0.0f, 0.0f, 5.0f}).x, 400.0f, 1e-3f);
    EXPECT_THROW(engine::Screen::setHeadlessSize(0, 600), std::invalid_argument);
    // The size is not held by this test's fixture, so it is put back for later tests. The checks
    // above use EXPECT, so a failed one still reaches this line.
    engine::Screen::setHeadlessSize(1280, 720);
}

TEST(Frustum, CullsBoxesOutsideTheView) {
    const glm::mat4 viewProjection =
        glm::perspectiveLH_NO(glm::radians(60.0f), 1.0f, 0.1f, 100.0f);  // camera at origin
    // The matrix looks along +z with depth from -1 to 1. At depth 10 the half width is about 5.8,
    // so a box at x 30 with half size 26 reaches in to x 4, while one with half size 1 stops at
    // 29.
    const engine::Frustum f = engine::frustumFromMatrix(viewProjection);
    struct Case {
        engine::Bounds box;
        bool visible;
    };
    const Case cases[] = {
        {{{0, 0, 10}, Vec3(1.0f)}, true},         {{{0, 0, -10}, Vec3(1.0f)}, false},  // behind
        {{{0, 0, 150}, Vec3(1.0f)}, false},        // past the far plane
        {{{30, 0, 10}, Vec3(1.0f)}, false},        // off to the side
        {{{30, 0, 10}, Vec3(26.0f, 1, 1)}, true},  // reaching into the view
    };
    for (const auto& c : cases)
        EXPECT_EQ(engine::frustumOverlaps(f, c.box), c.visible);
}

TEST_F(HeadlessRender, RendererCopiesGetTheirOwnMaterialOnlyWhenAsked) {
    auto shared =
        std::make_shared<engine::Material>(engine::ShaderKind::Paint, glm::vec4(1, 0, 0, 1));
    auto& original = make("Car");
    original.addComponent<engine::MeshFilter>().setMesh(engine::makeBox(Vec3(1.0f)));
    auto& renderer = original.addComponent<engine::MeshRenderer>();
    renderer.setSharedMaterial(shared);
    auto& copy = engine.instantiate(original);
    auto* copied = copy.getComponent<engine::MeshRenderer>();
    // Instantiating shares the material; the first call to material() below swaps in a private
    // copy, so the colour change leaves the original red.
    EXPECT_EQ(copied->sharedMaterial(), shared);
    copied->material().setColour({0, 0, 1, 1});
    EXPECT_EQ(shared->colour(), glm::vec4(1, 0, 0, 1));
    EXPECT_NE(copied->sharedMaterial()->id(), shared->id());
    EXPECT_EQ(copied->sharedMaterial()->shader(), engine::ShaderKind::Paint);
    EXPECT_EQ(&copied->material(), copied->sharedMaterial().get());  // made once
    // The copy draws the same mesh and was registered with the renderer.
    EXPECT_EQ(copied->mesh(), renderer.mesh());
    EXPECT_EQ(engine.subsystem<engine::Renderer>().meshRenderers().size(), 2u);
    // Immediate destruction must take the renderer off the subsystem's list before the next line
    // reads it, without waiting for a frame.
    engine.destroyImmediate(copy);
    EXPECT_EQ(engine.subsystem<engine::Renderer>().meshRenderers().size(), 1u);
    EXPECT_FALSE(engine.subsystem<engine::Renderer>().hasGpu());
    step(2);  // nothing to draw on, nothing breaks
}

TEST(QualitySettings, LevelsSetLightsAndScaleAndRejectBadValues) {
    engine::Engine engine;
    // One entry per level, indexed by the loop below, so a new level needs a new entry here or the
    // read runs past the array.
    const int pixelLights[] = {0, 0, 1, 2, 3, 4};
    for (int level = 0; level < engine::QualitySettings::kLevelCount; ++level) {
        engine::QualitySettings::setLevel(level);
        EXPECT_EQ(engine::QualitySettings::pixelLightCount(), pixelLights[level]);
    }
    engine::QualitySettings::setLevel(0);
    EXPECT_LT(engine::QualitySettings::renderScale(), 1.0f);
    // A count set by hand may exceed the 4 of the highest level.
    engine::QualitySettings::setPixelLightCount(6);
    EXPECT_EQ(engine::QualitySettings::pixelLightCount(), 6);
    EXPECT_THROW(engine::QualitySettings::setLevel(6), std::invalid_argument);
    EXPECT_THROW(engine::QualitySettings::setPixelLightCount(-1), std::invalid_argument);
    EXPECT_THROW(engine::QualitySettings::setRenderScale(0.0f), std::invalid_argument);
}

TEST(Light, ImportanceFallsWithDistanceAndEndsAtRange) {
    engine::Engine engine;
    auto& light = engine.createObject("Lamp").addComponent<engine::Light>();
    light.setRange(10.0f);
    const float near = light.importanceAt({1.0f, 0.0f, 0.0f});
    const float far = light.importanceAt({8.0f, 0.0f, 0.0f});
    EXPECT_GT(near, far);
    EXPECT_GT(far, 0.0f);
    // Past the range the result is exactly zero, not just small, so no tolerance is used.
    EXPECT_EQ(light.importanceAt({11.0f, 0.0f, 0.0f}), 0.0f);
    EXPECT_THROW(light.setIntensity(-1.0f), std::invalid_argument);
}

TEST(RenderSettings, SceneSettingsOrDefaultsAndTheSkyCube) {
    engine::Engine engine;
    const auto& defaults = engine::RenderSettings::active();
    EXPECT_FALSE(defaults.fog);
    auto& settings = engine.createObject("Look").addComponent<engine::RenderSettings>();
    settings.fog = true;
    // Comparing addresses shows that the component itself is returned, so later edits to its
    // fields are seen by readers.
    EXPECT_EQ(&engine::RenderSettings::active(), &settings);
    // The reflection cube is made from the sky until the scene gives one.
    const auto sky = settings.environment();
    // An unchanged sky must give back the same cube rather than build another on each call.
    EXPECT_EQ(sky, settings.environment());
    // Face 2 is the upward one, and the texel near its middle looks almost straight up, where the
    // sky has its top colour.
    const glm::vec4 up = sky->pixel(2, sky->size() / 2, sky->size() / 2);
    EXPECT_NEAR(up.b, settings.skyTop.b, 0.02f);
    settings.skyTop = {1.0f, 0.0f, 0.0f, 1.0f};
    // Holding the old cube in sky keeps its address in use, so a different pointer proves that a
    // new cube was built after the colour changed.
    EXPECT_NE(settings.environment(), sky);
    settings.reflectionCube = std::make_shared<engine::Cubemap>(4);
    EXPECT_EQ(settings.environment(), settings.reflectionCube);
}

}  // namespace
