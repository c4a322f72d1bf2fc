// The highway world through our physics layer: components drive, recycle and
// probe it, and the trigger callbacks reach every car.

#include <benchmark/benchmark.h>

#include "highway_layout.h"
#include "platform/engine.h"
#include "platform/engine/physics.h"

namespace {

using engine::Vec3;

// Runs the layout with components in place of a hand-written loop. A single Reference is shared by
// pointer: RoadAndProbes advances z in each fixed update, and every TrafficDriver reads it to
// decide whether its car must be recycled. Hits and overlaps pile up in the components and are
// read after the timed loop. As the frame time equals highway::kStep, one runner step should match
// one step of the physics. Reference must therefore stay alive as long as the runner steps.
struct Reference {
    float z = 0.0f;
};

class TrafficDriver final : public engine::Behaviour<TrafficDriver> {
  public:
    TrafficDriver(int car, const Reference& reference) : car_(car), reference_(&reference) {}
    // Looked up once and kept, since fixedUpdate uses it without a check; the Rigidbody must be on
    // the object by then.
    void awake() override { body_ = getComponent<engine::Rigidbody>(); }
    void fixedUpdate() override {
        engine::Transform& t = transform();
        const Vec3 position = t.position();
        const Vec3 placed = highway::recycledCar(car_, position, reference_->z);
        // The position is written only when the car was recycled, so the usual step leaves the
        // transform to the physics.
        if (placed != position)
            t.setPosition(placed);
        body_->setVelocity({0.0f, 0.0f, highway::carSpeed(car_)});
    }
    void onTriggerStay(engine::Collider& other) override {
        // Counts solid colliders only. The total grows per call, so one car that stays in the
        // volume for ten steps adds ten.
        if (!other.isTrigger())
            ++carsAhead;
    }
    int carsAhead = 0;

  private:
    int car_;
    const Reference* reference_;
    engine::Rigidbody* body_ = nullptr;
};

class RoadAndProbes final : public engine::Behaviour<RoadAndProbes> {
  public:
    RoadAndProbes(Reference& reference, std::vector<engine::Transform*> pieces)
        : reference_(&reference), pieces_(std::move(pieces)) {}
    void fixedUpdate() override {
        // Advanced before the road and rays use it, so both see this step's value.
        reference_->z += highway::kReferenceSpeed * highway::kStep;
        for (engine::Transform* piece : pieces_) {
            const Vec3 p = piece->position();
            const float z = highway::recycledPieceZ(p.z, reference_->z);
            // Pieces that stay where they are are not written, which spares the physics a moved
            // static collider.
            if (z != p.z)
                piece->setPosition({p.x, p.y, z});
        }
        const engine::LayerMask traffic = engine::layerBit(highway::kTrafficLayer);
        for (const highway::Probe& probe : highway::kProbeRays) {
            engine::RaycastHit hit;
            hits += engine::Physics::raycast(highway::probeOrigin(reference_->z), probe.direction,
                                             probe.length, traffic, hit);
        }
    }
    int hits = 0;

  private:
    Reference* reference_;
    std::vector<engine::Transform*> pieces_;
};

void BM_PhysicsStep_Engine(benchmark::State& state) {
    engine::Engine engine;
    engine::HeadlessRunner runner(engine, highway::kStep);
    Reference reference;
    engine::PhysicsWorld& world = engine.subsystem<engine::PhysicsWorld>();
    // Volumes ignore layer 0 and each other, which leaves them to report traffic.
    world.ignoreLayerCollision(highway::kVolumeLayer, 0);
    world.ignoreLayerCollision(highway::kVolumeLayer, highway::kVolumeLayer);

    // One mesh shared by all the pieces.
    const auto mesh = highway::roadPiece();
    std::vector<engine::Transform*> pieces;
    for (int i = 0; i < highway::kRoadPieces; ++i) {
        engine::SceneObject& piece = engine.createObject("Road");
        piece.transform().setPosition({0.0f, 0.0f, highway::kPieceLength * (i - 3)});
        piece.addComponent<engine::MeshCollider>().setMesh(mesh);
        pieces.push_back(&piece.transform());
    }
    std::vector<TrafficDriver*> drivers;
    for (int i = 0; i < highway::kCars; ++i) {
        engine::SceneObject& car = engine.createObject("Traffic");
        car.setLayer(highway::kTrafficLayer);
        car.transform().setPosition(highway::carStart(i));
        car.addComponent<engine::BoxCollider>().setSize(highway::kCarSize);
        // Added before the driver, which looks it up in awake.
        auto& body = car.addComponent<engine::Rigidbody>();
        body.setMass(highway::kCarMass);
        body.setDrag(highway::kCarDrag);
        body.setAngularDrag(highway::kCarAngularDrag);
        // Leaves movement in X and Z and turning about Y, the same freedom as a car on a flat
        // road.
        body.setConstraints(engine::RigidbodyConstraints::FreezePositionY |
                            engine::RigidbodyConstraints::FreezeRotationX |
                            engine::RigidbodyConstraints::FreezeRotationZ);
        drivers.push_back(&car.addComponent<TrafficDriver>(i, reference));
        engine::SceneObject& volume = engine.createObject("TriggerVolume");
        // As a child of the car, the volume follows it without any code in the drivers.
        volume.transform().setParent(&car.transform(), false);
        volume.setLayer(highway::kVolumeLayer);
        auto& trigger = volume.addComponent<engine::BoxCollider>();
        trigger.setTrigger(true);
        trigger.setSize(highway::kVolumeSize);
        trigger.setCenter(highway::kVolumeCenter);
    }
    auto& probes = engine.createObject("Probes").addComponent<RoadAndProbes>(reference, pieces);
    runner.step(highway::kWarmUpSteps);

    for (auto _ : state)
        runner.step(1);

    // Summed after the loop, so gathering the counts costs no measured time.
    long overlaps = 0;
    for (TrafficDriver* driver : drivers)
        overlaps += driver->carsAhead;
    // The counts began with the warm-up, so its steps are in the divisor as well.
    state.counters["overlaps/step"] =
        static_cast<double>(overlaps) /
        static_cast<double>(state.iterations() + highway::kWarmUpSteps);
    state.counters["rayHits/step"] =
        static_cast<double>(probes.hits) /
        static_cast<double>(state.iterations() + highway::kWarmUpSteps);
}

}  // namespace

// A fixed number of iterations, so the run covers the same stretch of simulated road every time.
BENCHMARK(BM_PhysicsStep_Engine)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(highway::kMeasuredSteps);
