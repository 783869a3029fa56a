// A street full of vehicles: the VehicleTest scene with 48 more traffic cars of the four styles
// (random paints), four armoured cars, two tanks and two helicopters with spinning rotors,
// seen from the street, on the null back end (the frame's simulation) and on the GL back end
// of SDL's offscreen driver (real draws). Equal parts of equal vehicles share one mesh and the
// one vehicle material, so the draw calls stay near one per distinct part.
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/game_registry.h"
#include "bench/offscreen_gl.h"
#include "platform/engine/engine.h"
#include "platform/render/render_service.h"

namespace {

engine::WorldOptions Options() {
    engine::WorldOptions o;
    o.registry = &bench::GameRegistry();
    return o;
}

class Street {
  public:
    Street() : world_(Options()) {
        world_.LoadSceneNow("VehicleTest");
        static const char* const kCars[] = {"Vehicles/TrafficCar_Hatchback",
                                            "Vehicles/TrafficCar_Saloon", "Vehicles/TrafficCar_Van",
                                            "Vehicles/TrafficCar_Taxi"};
        for (int i = 0; i < 48; ++i) {
            const glm::vec3 at(-22.0f + float(i % 8) * 6.0f, 0.0f, 12.0f + float(i / 8) * 7.0f);
            Place(kCars[i % 4], at, 90.0f);
        }
        for (int i = 0; i < 4; ++i) Place("Vehicles/ArmoredCar", {-20.0f + i * 7.0f, 0, 58}, 180);
        for (int i = 0; i < 2; ++i) Place("Vehicles/Tank", {12.0f + i * 9.0f, 0, 60}, 200);
        for (int i = 0; i < 2; ++i) Place("Vehicles/Helicopter", {-8.0f + i * 16.0f, 9, 40}, 180);
        world_.Step(1.0f / 60.0f);
    }

    void Frame() { world_.Step(1.0f / 60.0f); }
    engine::World& World() { return world_; }

  private:
    void Place(const char* name, glm::vec3 at, float yaw) {
        engine::SceneObject* v = world_.Instantiate(name);
        v->Transform().SetPosition(at);
        v->Transform().SetEulerAngles({0, yaw, 0});
    }
    engine::World world_;
};

void Report(benchmark::State& state, Street& street) {
    const engine::RenderStats& s = engine::RenderService::Of(street.World()).Backend().Stats();
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["shadow_draws"] = s.shadowDrawCalls;
    state.counters["instances"] = s.instances;
    state.counters["triangles"] = s.triangles;
}

void BM_VehicleStreetHeadless(benchmark::State& state) {
    Street street;
    for (auto _ : state) street.Frame();
    Report(state, street);
    street.World().Shutdown();
}
BENCHMARK(BM_VehicleStreetHeadless)->Iterations(600)->Unit(benchmark::kMicrosecond);

void BM_VehicleStreetOffscreenGl(benchmark::State& state) {
    std::unique_ptr<engine::Window> window;
    Street street;
    if (!bench::DrawOffscreen(street.World(), window, state)) return;
    for (int i = 0; i < 5; ++i) street.Frame();
    for (auto _ : state) {
        street.Frame();
        window->Present();
    }
    Report(state, street);
    street.World().Shutdown();
}
BENCHMARK(BM_VehicleStreetOffscreenGl)->Iterations(60)->Unit(benchmark::kMillisecond);

}  // namespace
