// One fixed step of 500 dynamic bodies falling onto a ground among 100 triggers, through the
// physics service (hand-move checks, write-back, contacts and hooks included) and through
// Bullet's own stepSimulation on the same world built directly. Bodies come to rest, so each
// run builds its world afresh and times the first 50 steps. Also 100 ray casts over a city of
// 2,000 static buildings among 50 characters, standing (/0) or moved between the casts (/1).
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Three benchmarks, each building its own world. The first two share the counts, the step length
// and the two position functions, so the service and plain Bullet face the same starting layout
// and their step_us counters can be compared. Both rebuild the world with the clock paused, time
// kSteps steps, then pause again for clean-up. The ray cast benchmark instead keeps one world for
// the whole run and never steps the simulation.
constexpr int kBodies = 500;
constexpr int kTriggers = 100;
constexpr int kSteps = 50;
constexpr float kStep = 0.02f;

// Two layers of 25 by 10 bodies. Index 275 gives column 0, layer 1 and row 1, so (-13, 2.2, -3.9).
// Centres are at least 1.1 apart and the spheres have radius 0.4, so none overlap at the start.
glm::vec3 BodyPosition(int i) {
    return {float(i % 25) * 1.1f - 13, 1.0f + float(i / 250) * 1.2f,
            float((i / 25) % 10) * 1.1f - 5};
}
// Five rows of 20. Index 47 is column 7 of row 2, so (-4.2, 1, -1.2). With boxes 2 high, a centre
// at y = 1 puts their base on the ground's top at y = 0.
glm::vec3 TriggerPosition(int i) {
    return {float(i % 20) * 1.4f - 14, 1.0f, float(i / 20) * 2.4f - 6};
}

// Gives each trigger a component that overrides the hooks. Enter and exit both add to n, so it is
// a tally of events, not of bodies currently inside.
class Counter : public engine::Component {
  public:
    int n = 0;
    void OnTriggerEnter(engine::Collider&) override { ++n; }
    void OnTriggerExit(engine::Collider&) override { ++n; }
};

void BM_PhysicsServiceStep(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<engine::World>();
        engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(*world);
        engine::SceneObject* ground = world->CreateObject("Ground");
        ground->Transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<engine::BoxCollider>()->size = {60, 1, 60};
        physics.Add(*ground->GetComponent<engine::BoxCollider>());
        for (int i = 0; i < kTriggers; ++i) {
            engine::SceneObject* o = world->CreateObject("Trigger");
            o->Transform().SetPosition(TriggerPosition(i));
            auto* box = o->AddComponent<engine::BoxCollider>();
            box->size = {1, 2, 1};
            box->SetTrigger(true);
            o->AddComponent<Counter>();
        }
        for (int i = 0; i < kBodies; ++i) {
            engine::SceneObject* o = world->CreateObject("Body");
            o->Transform().SetPosition(BodyPosition(i));
            o->AddComponent<engine::SphereCollider>()->radius = 0.4f;
            o->AddComponent<engine::Rigidbody>();
        }
        state.ResumeTiming();
        // DeliverContacts follows every Simulate inside the timed part, so the cost of the hooks
        // is counted in the step.
        for (int s = 0; s < kSteps; ++s) {
            physics.Simulate(kStep);
            physics.DeliverContacts();
        }
        state.PauseTiming();
        // Destroying 600 objects and the ground is kept off the clock. The physics reference came
        // from this world and must not be used after this.
        world.reset();
        state.ResumeTiming();
    }
    // The inverted rate is time divided by steps: 10 iterations make 500 steps, and if they take
    // 0.25 s the value is 0.0005 s, or 500 microseconds a step.
    state.counters["step_us"] =
        benchmark::Counter(double(state.iterations()) * kSteps,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PhysicsServiceStep)->Unit(benchmark::kMillisecond);

void BM_BulletOwnStep(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto config = std::make_unique<btDefaultCollisionConfiguration>();
        auto dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
        auto broadphase = std::make_unique<btDbvtBroadphase>();
        auto solver = std::make_unique<btSequentialImpulseConstraintSolver>();
        auto world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(),
                                                               solver.get(), config.get());
        // Set before any body is added, because addRigidBody copies the world's gravity into the
        // body.
        world->setGravity(btVector3(0, -9.81f, 0));
        std::vector<std::unique_ptr<btCollisionShape>> shapes;
        std::vector<std::unique_ptr<btCollisionObject>> objects;
        // Bullet takes half extents, so this matches the 60 x 1 x 60 ground of the service
        // benchmark.
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(30, 0.5f, 30)));
        auto ground = std::make_unique<btCollisionObject>();
        ground->setCollisionShape(shapes.back().get());
        ground->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        world->addCollisionObject(ground.get());
        objects.push_back(std::move(ground));
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.5f, 1, 0.5f)));
        // One shape serves all the triggers. The raw pointer stays valid as the vector grows,
        // since only the unique_ptrs move.
        btCollisionShape* triggerShape = shapes.back().get();
        for (int i = 0; i < kTriggers; ++i) {
            auto t = std::make_unique<btCollisionObject>();
            t->setCollisionShape(triggerShape);
            const glm::vec3 p = TriggerPosition(i);
            t->setWorldTransform(
                btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
            // No contact response means overlaps are still detected but never push the bodies, as
            // a trigger needs.
            t->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                 btCollisionObject::CF_NO_CONTACT_RESPONSE);
            world->addCollisionObject(t.get());
            objects.push_back(std::move(t));
        }
        for (int i = 0; i < kBodies; ++i) {
            shapes.push_back(std::make_unique<btSphereShape>(0.4f));
            btVector3 inertia;
            // For mass 1 and radius 0.4 this gives 0.4 * 1 * 0.16 = 0.064 on each axis. Left at
            // zero, the spheres could not be set spinning by contacts.
            shapes.back()->calculateLocalInertia(1, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, shapes.back().get(), inertia);
            auto body = std::make_unique<btRigidBody>(info);
            const glm::vec3 p = BodyPosition(i);
            body->setWorldTransform(
                btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
            world->addRigidBody(body.get());
            objects.push_back(std::move(body));
        }
        state.ResumeTiming();
        // With zero substeps Bullet advances by exactly the time passed in, one step per call,
        // with no accumulator or interpolation.
        for (int s = 0; s < kSteps; ++s) world->stepSimulation(kStep, 0, kStep);
        state.PauseTiming();
        // The world holds raw pointers, and the objects are destroyed before it at the end of the
        // scope, so they must be taken out first.
        for (auto& o : objects) world->removeCollisionObject(o.get());
        state.ResumeTiming();
    }
    state.counters["step_us"] =
        benchmark::Counter(double(state.iterations()) * kSteps,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BulletOwnStep)->Unit(benchmark::kMillisecond);

void BM_Raycast100InCity(benchmark::State& state) {
    engine::World world;
    engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(world);
    for (int i = 0; i < 2000; ++i) {
        engine::SceneObject* o = world.CreateObject("Building");
        // Rows of 45 at 20 unit spacing. Buildings are 12 wide, which leaves streets of 8.
        o->Transform().SetPosition({float(i % 45) * 20.0f, 10, float(i / 45) * 20.0f});
        o->SetStatic(true);
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->size = {12, 20, 12};
        physics.Add(*box);
    }
    std::vector<engine::SceneObject*> movers;
    for (int i = 0; i < 50; ++i) {
        engine::SceneObject* o = world.CreateObject("Character");
        o->AddComponent<engine::CapsuleCollider>();
        o->AddComponent<engine::Rigidbody>()->isKinematic = true;
        movers.push_back(o);
    }
    float t = 0;
    for (auto _ : state) {
        // Shifts the sine each iteration, so a character's z keeps changing between 5 and 15.
        t += 0.016f;
        int hits = 0;
        for (int i = 0; i < 100; ++i) {
            // Everyone moves a little between the casts, as update hooks do.
            engine::SceneObject* m = movers[size_t(i % 50)];
            m->Transform().SetPosition(
                {10.0f + float(i) * 8, 1, 10.0f + std::sin(t + float(i)) * 5});
            engine::RaycastHit hit;
            // Ray 1 starts at x = 8, in the street between 6 and 14, and drifts to x = 14 at z =
            // 20, the side of a second-row building, unless a character blocks it first.
            hits += physics.Raycast({float(i) * 8, 1.5f, 0}, {0.3f, 0, 1}, hit, 200) ? 1 : 0;
        }
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_Raycast100InCity)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
