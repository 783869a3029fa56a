// 2,000 boxes sharing one mesh and one material, drawn instanced and with one draw call each,
// on SDL's offscreen driver unless SDL_VIDEODRIVER says otherwise. A third case draws the same
// boxes merged into one mesh: the cost of the geometry alone, which no draw-call saving can
// beat (on a software rasteriser such as llvmpipe it dominates the frame). Each case runs twice:
// with the field filling the screen, and seen from far off, where the boxes cover few pixels
// and the frame is bound by the draw calls themselves. On a busy machine LP_NUM_THREADS=0 keeps
// llvmpipe on the calling thread: slower, but it then measures the frame's whole work steadily.
#include <cstdlib>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>

#include "bench/offscreen_gl.h"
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
    RenderView view[2];  // [0] the field fills the screen, [1] seen from far off
    RenderView mergedView[2];
    RenderView emptyView;  // the frame's fixed cost: clear, pass set-up, present
    std::string error;

    BoxField() {
        if (!bench::OpenOffscreenGl(window, backend, error)) return;
        material.SetColor({0.8f, 0.5f, 0.3f, 1.0f});
        RenderView& first = view[0];
        first.light.enabled = true;
        first.light.direction = glm::normalize(glm::vec3(0.4f, -1.0f, 0.3f));
        first.light.shadows = false;  // the camera pass alone
        std::vector<Vertex> vertices;
        std::vector<uint32_t> indices;
        for (int i = 0; i < kBoxes; ++i) {
            DrawItem item;
            item.mesh = box.get();
            item.material = &material;
            item.model = glm::translate(glm::mat4(1.0f),
                                        {float(i % 50) - 25.0f, 0.0f, float(i / 50) - 20.0f});
            item.worldBounds = TransformAabb(box->LocalBounds(), item.model);
            first.items.push_back(item);
            const uint32_t base = uint32_t(vertices.size());
            for (Vertex v : box->Vertices()) {
                v.position = glm::vec3(item.model * glm::vec4(v.position, 1.0f));
                vertices.push_back(v);
            }
            for (uint32_t index : box->Indices()) indices.push_back(base + index);
        }
        merged = std::make_unique<Mesh>("2000 boxes", std::move(vertices), std::move(indices));
        RenderView& firstMerged = mergedView[0];
        firstMerged = first;
        firstMerged.items.resize(1);
        firstMerged.items[0].mesh = merged.get();
        firstMerged.items[0].model = glm::mat4(1.0f);
        firstMerged.items[0].worldBounds = merged->LocalBounds();
        view[1] = first;
        mergedView[1] = firstMerged;
        emptyView = first;
        emptyView.items.clear();
        const glm::vec3 cameraPositions[2] = {{0, 30, -45}, {0, 240, -360}};
        for (int d = 0; d < 2; ++d) {
            CameraDesc camera;
            camera.position = cameraPositions[d];
            camera.rotation =
                glm::quatLookAtLH(glm::normalize(-camera.position), glm::vec3(0, 1, 0));
            view[d].view = MakeView(camera, {0, 0, 1280, 720});
            mergedView[d].view = view[d].view;
        }
    }
};

BoxField& Field() {
    static BoxField field;
    return field;
}

enum class Boxes { Separate, Merged, None };

void DrawFrames(benchmark::State& state, Boxes boxes, bool instancing) {
    BoxField& f = Field();
    const int distance = state.range(0) == 0 ? 0 : 1;  // 0: fills the screen, 1: far off
    const RenderView& view = boxes == Boxes::None     ? f.emptyView
                             : boxes == Boxes::Merged ? f.mergedView[distance]
                                                      : f.view[distance];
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
    DrawFrames(state, Boxes::Separate, true);
}
void BM_Render2000BoxesOneDrawEach(benchmark::State& state) {
    DrawFrames(state, Boxes::Separate, false);
}
void BM_Render2000BoxesMergedIntoOneMesh(benchmark::State& state) {
    DrawFrames(state, Boxes::Merged, true);
}

void BM_RenderEmptyFrame(benchmark::State& state) {
    DrawFrames(state, Boxes::None, true);
}

BENCHMARK(BM_RenderEmptyFrame)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Render2000BoxesInstanced)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Render2000BoxesOneDrawEach)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);
BENCHMARK(BM_Render2000BoxesMergedIntoOneMesh)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

}  // namespace
