// One frame of update hooks over 10,000 components against a plain loop of the same virtual
// calls (also with the components in three update orders), one frame that resumes 10,000
// waiting routines, and one that ends them with their objects; one that hides and shows 1,000
// objects as a pool does, one that spawns and removes 100 small trees (plain, and with bindings
// applied), and a read of a deep pose version.
#include "platform/engine/engine.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kCount = 10000;
constexpr float kFrame = 1.0f / 60.0f;

class Mover : public engine::Component {
  public:
    float x = 0;
    void Update() override { x += 1.0f; }
};

// The same with an update order, as a camera brain or a UI layout has.
class LateMover : public Mover {
  public:
    static void Describe(engine::TypeBuilder<LateMover>& t) { t.UpdateOrder(100); }
};
class EarlyMover : public Mover {
  public:
    static void Describe(engine::TypeBuilder<EarlyMover>& t) { t.UpdateOrder(-100); }
};

class Waiter : public engine::Component {
  public:
    int resumed = 0;
    engine::Routine EveryFrame() {
        while (true) {
            co_await engine::NextFrame();
            ++resumed;
        }
    }
};

void BM_PlainVirtualLoop(benchmark::State& state) {
    engine::World world;
    std::vector<engine::Component*> components;
    for (int i = 0; i < kCount; ++i) {
        components.push_back(world.CreateObject("M")->AddComponent<Mover>());
    }
    for (auto _ : state) {
        for (engine::Component* c : components) c->Update();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_PlainVirtualLoop)->Unit(benchmark::kMicrosecond);

void BM_FrameOfUpdateHooks(benchmark::State& state) {
    engine::World world;
    for (int i = 0; i < kCount; ++i) world.CreateObject("M")->AddComponent<Mover>();
    world.Step(kFrame);  // Start runs once
    for (auto _ : state) {
        world.Step(kFrame);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_FrameOfUpdateHooks)->Unit(benchmark::kMicrosecond);

// The 10,000 components in three update orders, joined interleaved.
void BM_FrameOfOrderedUpdateHooks(benchmark::State& state) {
    engine::World world;
    for (int i = 0; i < kCount; ++i) {
        engine::SceneObject* o = world.CreateObject("M");
        if (i % 3 == 0) {
            o->AddComponent<Mover>();
        } else if (i % 3 == 1) {
            o->AddComponent<LateMover>();
        } else {
            o->AddComponent<EarlyMover>();
        }
    }
    world.Step(kFrame);
    for (auto _ : state) {
        world.Step(kFrame);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_FrameOfOrderedUpdateHooks)->Unit(benchmark::kMicrosecond);

void BM_FrameResuming10kRoutines(benchmark::State& state) {
    engine::World world;
    Waiter* first = nullptr;
    for (int i = 0; i < kCount; ++i) {
        Waiter* w = world.CreateObject("W")->AddComponent<Waiter>();
        w->StartRoutine(w->EveryFrame());
        if (!first) first = w;
    }
    world.Step(kFrame);
    for (auto _ : state) {
        world.Step(kFrame);
        benchmark::ClobberMemory();
    }
    if (first->resumed == 0) state.SkipWithError("routines did not resume");
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_FrameResuming10kRoutines)->Unit(benchmark::kMicrosecond);

// Destroying 10,000 objects that each wait in a routine in one frame (as a scene switch does).
void BM_DestroyingObjectsWith10kRoutines(benchmark::State& state) {
    engine::World world;
    std::vector<engine::SceneObject*> objects;
    for (auto _ : state) {
        state.PauseTiming();
        objects.clear();
        for (int i = 0; i < kCount; ++i) {
            engine::SceneObject* o = world.CreateObject("W");
            Waiter* w = o->AddComponent<Waiter>();
            w->StartRoutine(w->EveryFrame());
            objects.push_back(o);
        }
        state.ResumeTiming();
        for (engine::SceneObject* o : objects) world.Destroy(o);
        world.Step(kFrame);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_DestroyingObjectsWith10kRoutines)->Unit(benchmark::kMicrosecond);

// A frame in which a pool takes back and hands out 1,000 objects, switching them off and on.
void BM_TogglingActive1k(benchmark::State& state) {
    engine::World world;
    std::vector<engine::SceneObject*> objects;
    for (int i = 0; i < 1000; ++i) {
        engine::SceneObject* o = world.CreateObject("P");
        o->AddComponent<Mover>();
        objects.push_back(o);
    }
    world.Step(kFrame);
    for (auto _ : state) {
        for (engine::SceneObject* o : objects) o->SetActive(false);
        for (engine::SceneObject* o : objects) o->SetActive(true);
        world.Step(kFrame);  // closes the holes the hook lists got
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_TogglingActive1k)->Unit(benchmark::kMicrosecond);

// A mover that names its parts and clamps its speed, as game components do.
class BoundMover : public Mover {
  public:
    float speed = 1;
    engine::SceneObject* part = nullptr;
    Mover* partMover = nullptr;
    static void Describe(engine::TypeBuilder<BoundMover>& t) {
        t.Field("speed", &BoundMover::speed)
            .Range(0, 10)
            .Child("part", &BoundMover::part, "Part")
            .Child("partMover", &BoundMover::partMover, "Part")
            .InChildren(&BoundMover::partMover);
    }
};

// A frame that copies 100 three-object trees (as spawned shots or effects) and one that ends
// them.
template <class RootComponent>
void SpawnAndEnd100Trees(benchmark::State& state) {
    engine::World world;
    engine::SceneObject* original = world.CreateObject("Shot");
    original->AddComponent<RootComponent>();
    for (int i = 0; i < 2; ++i) {
        engine::SceneObject* part = world.CreateObject("Part");
        part->AddComponent<Mover>();
        part->Transform().SetParent(&original->Transform());
    }
    std::vector<engine::SceneObject*> copies;
    for (auto _ : state) {
        copies.clear();
        for (int i = 0; i < 100; ++i) copies.push_back(world.Instantiate(*original));
        world.Step(kFrame);
        for (engine::SceneObject* copy : copies) world.Destroy(copy);
        world.Step(kFrame);
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
void BM_Spawning100Trees(benchmark::State& state) {
    SpawnAndEnd100Trees<Mover>(state);
}
BENCHMARK(BM_Spawning100Trees)->Unit(benchmark::kMicrosecond);
// The same with a root component whose bindings and range are applied on each copy.
void BM_Spawning100BoundTrees(benchmark::State& state) {
    SpawnAndEnd100Trees<BoundMover>(state);
}
BENCHMARK(BM_Spawning100BoundTrees)->Unit(benchmark::kMicrosecond);

// Reading the pose version of a leaf five levels deep, as physics does per body and step.
void BM_PoseVersionOfADeepLeaf(benchmark::State& state) {
    engine::World world;
    engine::Transform* leaf = &world.CreateObject("Root")->Transform();
    for (int i = 0; i < 5; ++i) {
        engine::Transform* child = &world.CreateObject("Child")->Transform();
        child->SetParent(leaf);
        leaf = child;
    }
    for (auto _ : state) benchmark::DoNotOptimize(leaf->PoseVersion());
}
BENCHMARK(BM_PoseVersionOfADeepLeaf);

}  // namespace
