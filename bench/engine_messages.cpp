// An object message by name against a direct virtual call on the same component.
#include "platform/engine/engine.h"

#include <benchmark/benchmark.h>

// Outside an anonymous namespace and with a second overrider of Hit, so that the compiler cannot
// see every override and turn the baseline's virtual call into an inlined subtraction.
namespace messagebench {

class Hittable : public engine::Component {
  public:
    int hp = 1 << 30;
    virtual void Hit(int damage) { hp -= damage; }
    void BeAttack(int damage) { hp -= damage; }
    void BeAttackFast(int damage) { hp -= damage; }
    static void Describe(engine::TypeBuilder<Hittable>& t) {
        t.Method("BeHit", &Hittable::Hit)
            .Method("BeAttack", &Hittable::BeAttack)
            .Method<&Hittable::BeAttackFast>("BeAttackFast");
    }
};

class Armoured : public Hittable {
  public:
    void Hit(int damage) override { hp -= damage / 2; }
};

}  // namespace messagebench

namespace {

using messagebench::Armoured;
using messagebench::Hittable;

constexpr engine::MethodName kBeAttack{"BeAttack"};

// A real call through the vtable: the compiler sees neither the object's type nor every override.
void BM_DirectVirtualCall(benchmark::State& state) {
    engine::World world;
    Hittable* h = world.CreateObject("Enemy")->AddComponent<Hittable>();
    world.CreateObject("Tank")->AddComponent<Armoured>();
    Hittable* opaque = h;
    for (auto _ : state) {
        benchmark::DoNotOptimize(opaque);
        opaque->Hit(1);
    }
    benchmark::DoNotOptimize(h->hp);
}
BENCHMARK(BM_DirectVirtualCall);

void BM_MessageByName(benchmark::State& state) {
    engine::World world;
    engine::SceneObject* enemy = world.CreateObject("Enemy");
    Hittable* h = enemy->AddComponent<Hittable>();
    for (auto _ : state) {
        benchmark::DoNotOptimize(enemy);
        enemy->SendMessage(kBeAttack, 1);
    }
    benchmark::DoNotOptimize(h->hp);
}
BENCHMARK(BM_MessageByName);

// The handler registered with its member known at compile time: one direct call.
void BM_MessageByNameFixedHandler(benchmark::State& state) {
    static constexpr engine::MethodName kFast{"BeAttackFast"};
    engine::World world;
    engine::SceneObject* enemy = world.CreateObject("Enemy");
    Hittable* h = enemy->AddComponent<Hittable>();
    for (auto _ : state) {
        benchmark::DoNotOptimize(enemy);
        enemy->SendMessage(kFast, 1);
    }
    benchmark::DoNotOptimize(h->hp);
}
BENCHMARK(BM_MessageByNameFixedHandler);

// The name hashed at the call, as when it comes from data (animation events, buttons).
void BM_MessageByRuntimeName(benchmark::State& state) {
    engine::World world;
    engine::SceneObject* enemy = world.CreateObject("Enemy");
    Hittable* h = enemy->AddComponent<Hittable>();
    std::string name = "BeAttack";
    for (auto _ : state) {
        benchmark::DoNotOptimize(name.data());
        enemy->SendMessage(engine::MethodName(name), 1);
    }
    benchmark::DoNotOptimize(h->hp);
}
BENCHMARK(BM_MessageByRuntimeName);

}  // namespace
