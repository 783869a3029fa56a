// A frame of the render service on the null back end: 2,000 mesh renderers culled by two
// cameras, 20 particle systems, a light, the environment and 100 overlay items with clip
// rectangles and order keys. It counts the heap allocations of a steady frame, which must
// stay at zero.
#include <atomic>
#include <cstdlib>
#include <new>

#include <benchmark/benchmark.h>

#include "platform/engine/engine.h"
#include "platform/render/components/camera.h"
#include "platform/render/components/light.h"
#include "platform/render/components/mesh_renderer.h"
#include "platform/render/components/particle_system.h"
#include "platform/render/components/render_settings.h"
#include "platform/render/render_service.h"

namespace {

std::atomic<long> allocations{0};

}  // namespace

// Counted, and paired with malloc and free so that sanitizers see matching calls.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

// A panel of a scroll view: a background, then rows clipped to the panel, one of them on top.
class Panel final : public engine::RenderItem {
  public:
    Panel(glm::vec2 at, int order) : RenderItem(kOverlay), at_(at), order_(order) {}

  protected:
    int OverlayOrder() const override { return order_; }
    void DrawOverlay(engine::OverlayContext& context) override {
        engine::Overlay& o = context.overlay;
        o.AddQuad(nullptr, {at_, 120, 80}, {0, 0, 1, 1}, {0.1f, 0.1f, 0.1f, 0.8f});
        o.PushClip({int(at_.x) + 4, int(at_.y) + 4, 112, 72});
        for (int row = 0; row < 6; ++row)
            o.AddQuad(nullptr, {at_.x + 4, at_.y + 4 + row * 16.0f, 112, 14}, {0, 0, 1, 1},
                      {1, 1, 1, 1});
        o.SetOrder(order_ + 1);
        o.AddQuad(nullptr, {at_.x + 100, at_.y, 20, 20}, {0, 0, 1, 1}, {1, 0, 0, 1});
        o.PopClip();
    }

  private:
    glm::vec2 at_;
    int order_;
};

void BM_RenderServiceFrame(benchmark::State& state) {
    engine::World world;
    for (int i = 0; i < 2; ++i) {
        engine::SceneObject* eye = world.CreateObject("Camera");
        eye->AddComponent<engine::Camera>()->rect = {0.5f * i, 0, 0.5f, 1};
        eye->Transform().SetLocalPosition({0, 10, -40});
    }
    world.CreateObject("Sun")->AddComponent<engine::Light>();
    world.CreateObject("Settings")->AddComponent<engine::RenderSettings>();
    for (int i = 0; i < 2000; ++i) {
        engine::SceneObject* box = world.CreateObject("Box");
        box->AddComponent<engine::MeshRenderer>();
        box->Transform().SetLocalPosition({float(i % 50) * 3 - 75, 0, float(i / 50) * 3});
    }
    for (int i = 0; i < 20; ++i) {
        engine::SceneObject* fx = world.CreateObject("Sparks");
        fx->AddComponent<engine::ParticleSystem>()->maxParticles = 100;
        fx->Transform().SetLocalPosition({float(i) * 4 - 40, 1, 10});
    }
    std::vector<std::unique_ptr<Panel>> panels;
    engine::RenderService& service = engine::RenderService::Of(world);
    for (int i = 0; i < 100; ++i) {
        panels.push_back(std::make_unique<Panel>(glm::vec2(i % 10 * 125, i / 10 * 70), i % 3));
        service.Add(panels.back().get());
    }
    for (int i = 0; i < 120; ++i) world.Step(1.0f / 60.0f);  // particles reach their steady count

    const long before = allocations.load();
    for (auto _ : state) world.Step(1.0f / 60.0f);
    state.counters["allocations_per_frame"] =
        double(allocations.load() - before) / double(state.iterations());
    state.counters["draw_calls"] = service.Backend().Stats().drawCalls;
    for (auto& p : panels) service.Remove(p.get());
    world.Shutdown();
}
BENCHMARK(BM_RenderServiceFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
