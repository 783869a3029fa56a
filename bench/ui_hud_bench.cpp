// A HUD frame: 180 images (sprites from the atlas, 9-sliced frames, filled bars and radial
// cool-downs) and 20 texts whose content changes every frame, laid out and drawn into the
// screen overlay. Reports the overlay's draw runs (draw calls) and the layouts per frame.
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/engine/engine.h"
#include "platform/render/text_drawer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace {

// Republishes DrawOverlay as public, so the benchmark can draw the canvas directly. The world is
// never stepped here, which keeps the rest of a frame out of the timing.
class CanvasProbe : public engine::ui::Canvas {
  public:
    using engine::ui::Canvas::DrawOverlay;
};

void BM_UiHudFrame(benchmark::State& state) {
    std::string error;
    std::unique_ptr<engine::TextDrawer> drawer = engine::TextDrawer::CreateDefault(error);
    if (!drawer) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::World world;
    engine::SceneObject* root = world.CreateObject("HUD");
    root->AddComponent<engine::ui::RectTransform>();
    auto* canvas = root->AddComponent<CanvasProbe>();
    canvas->scaleMode = engine::ui::CanvasScale::ScaleWithScreenSize;
    const char* sprites[] = {"Sprites/Skill_能量弹", "Sprites/Crime_2", "UI/Button", "UI/Frame",
                             "UI/BarFill",           "UI/Coin"};
    auto widget = [&](engine::SceneObject* parent, glm::vec2 size, glm::vec2 at) {
        engine::SceneObject* o = world.CreateObject("W");
        o->Transform().SetParent(&parent->Transform(), false);
        auto* rt = o->AddComponent<engine::ui::RectTransform>();
        // Both anchors sit on the same corner, so the widget does not stretch with its parent and
        // sizeDelta is its whole size.
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->sizeDelta = size;
        o->Transform().SetLocalPosition({at, 0});
        return o;
    };
    std::vector<engine::ui::Text*> texts;
    for (int i = 0; i < 200; ++i) {
        // A grid of 20 columns and 10 rows: widget 47 is in column 7, row 2, at (474, 172), and
        // the last one is at (1218, 634), inside the 1920 x 1080 screen.
        const glm::vec2 at(40.0f + float(i % 20) * 62.0f, 40.0f + float(i / 20) * 66.0f);
        engine::SceneObject* o = widget(root, {56, 56}, at);
        // Widgets 9, 19, 29 and so on become texts and skip the image setup, which leaves 180
        // images.
        if (i % 10 == 9) {
            auto* t = o->AddComponent<engine::ui::Text>();
            t->fontSize = 18;
            t->alignment = engine::TextAnchor::MiddleCenter;
            texts.push_back(t);
            continue;
        }
        auto* image = o->AddComponent<engine::ui::Image>();
        image->sprite.SetName(sprites[i % 6]);
        // The image type follows the sprite index: 3 is sliced, 4 is filled to 60% and 0 is a
        // radial fill at 30%. The others keep the default type.
        if (i % 6 == 3) image->type = engine::ui::ImageType::Sliced;
        if (i % 6 == 4) {
            image->type = engine::ui::ImageType::Filled;
            image->fillAmount = 0.6f;
        }
        if (i % 6 == 0) {
            image->type = engine::ui::ImageType::Filled;
            image->fillMethod = engine::ui::FillMethod::Radial360;
            image->fillAmount = 0.3f;
        }
    }
    engine::Overlay overlay;
    engine::OverlayContext context{overlay, drawer.get(), {1920, 1080}};
    int frame = 0;
    std::string value;
    uint64_t layoutsBefore = 0;
    // The baseline keeps layouts made before the loop out of the per-frame figure.
    for (auto* t : texts) layoutsBefore += t->LayoutCount();
    for (auto _ : state) {
        ++frame;
        for (size_t i = 0; i < texts.size(); ++i) {
            // Each number goes up by one per frame and wraps from 999 to 0, so no text repeats its
            // previous value. On frame 1 the texts read 1, 8, 15 and so on up to 134.
            value = std::to_string((frame + int(i) * 7) % 1000);
            texts[i]->SetText(value);
        }
        // Without this the draws of earlier frames would pile up, and draw_calls below would not
        // be the count of the last frame alone.
        overlay.Clear();
        canvas->DrawOverlay(context);
        // Comes after drawing, so glyphs first needed by this frame's texts reach the page
        // textures in the same frame.
        drawer->Sync();
        benchmark::DoNotOptimize(overlay.vertices.data());
    }
    uint64_t layouts = 0;
    for (auto* t : texts) layouts += t->LayoutCount();
    state.counters["draw_calls"] = double(overlay.draws.size());
    state.counters["widgets"] = 200;
    state.counters["text_layouts_per_frame"] =
        double(layouts - layoutsBefore) / double(std::max<int64_t>(1, state.iterations()));
}
BENCHMARK(BM_UiHudFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
