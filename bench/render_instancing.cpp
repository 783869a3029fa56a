// 2,000 boxes sharing one mesh and one material, drawn instanced and with one draw call each,
// on SDL's offscreen driver unless SDL_VIDEODRIVER says otherwise. A third case draws the same
// boxes merged into one mesh: the cost of the geometry alone, which no draw-call saving can
// beat (on a software rasteriser such as llvmpipe it dominates the frame).
#include <cstdlib>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/bounds.h"
#include "platform/render/gl/gl_backend.h"
#include "platform/render/primitives.h"
#include "platform/render/view_setup.h"
#include "platform/render/window.h"

namespace {

using namespace engine;

constexpr int kBoxes = 2000;

struct BoxField {
    std::unique_ptr<Window> window;
    std::unique_ptr<gl::GlBackend> backend;
    std::shared_ptr<const Mesh> box = BuildPrimitive({PrimitiveType::Box, glm::vec3(0.6f)});
    std::unique_ptr<Mesh> merged;
    Material material{"boxes"};
    RenderView view;
    RenderView mergedView;
    std::string error;

    BoxField() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WindowOptions options;
        options.vsync = false;
        window = Window::Open(options, error);
        if (!window) return;
        backend = gl::GlBackend::Create({}, error);
        if (!backend) return;
        material.SetColor({0.8f, 0.5f, 0.3f, 1.0f});
        CameraDesc camera;
        camera.position = {0, 30, -45};
        camera.rotation = glm::quatLookAtLH(glm::normalize(-camera.position), glm::vec3(0, 1, 0));
        view.view = MakeView(camera, {0, 0, 1280, 720});
        view.light.enabled = true;
        view.light.direction = glm::normalize(glm::vec3(0.4f, -1.0f, 0.3f));
        view.light.shadows = false;  // the camera pass alone
        std::vector<Vertex> vertices;
        std::vector<uint32_t> indices;
        for (int i = 0; i < kBoxes; ++i) {
            DrawItem item;
            item.mesh = box.get();
            item.material = &material;
            item.model = glm::translate(glm::mat4(1.0f),
                                        {float(i % 50) - 25.0f, 0.0f, float(i / 50) - 20.0f});
            item.worldBounds = TransformAabb(box->LocalBounds(), item.model);
            view.items.push_back(item);
            const uint32_t base = uint32_t(vertices.size());
            for (Vertex v : box->Vertices()) {
                v.position = glm::vec3(item.model * glm::vec4(v.position, 1.0f));
                vertices.push_back(v);
            }
            for (uint32_t index : box->Indices()) indices.push_back(base + index);
        }
        merged = std::make_unique<Mesh>("2000 boxes", std::move(vertices), std::move(indices));
        mergedView = view;
        mergedView.items.resize(1);
        mergedView.items[0].mesh = merged.get();
        mergedView.items[0].model = glm::mat4(1.0f);
        mergedView.items[0].worldBounds = merged->LocalBounds();
    }
};

BoxField& Field() {
    static BoxField field;
    return field;
}

void DrawFrames(benchmark::State& state, const RenderView& view, bool instancing) {
    BoxField& f = Field();
    if (!f.backend) {
        state.SkipWithError(f.error.c_str());
        return;
    }
    f.backend->SetInstancing(instancing);
    for (auto _ : state) {
        f.backend->BeginFrame({1280, 720});
        f.backend->DrawView(view);
        f.backend->EndFrame();
        glFinish();  // count the GPU's work, not just the submission
    }
    state.counters["draw_calls_per_frame"] = f.backend->Stats().drawCalls;
}

void BM_Render2000BoxesInstanced(benchmark::State& state) {
    DrawFrames(state, Field().view, true);
}
void BM_Render2000BoxesOneDrawEach(benchmark::State& state) {
    DrawFrames(state, Field().view, false);
}
void BM_Render2000BoxesMergedIntoOneMesh(benchmark::State& state) {
    DrawFrames(state, Field().mergedView, true);
}

BENCHMARK(BM_Render2000BoxesInstanced)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Render2000BoxesOneDrawEach)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Render2000BoxesMergedIntoOneMesh)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
