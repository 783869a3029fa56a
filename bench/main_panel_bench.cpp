// A frame of the shipped in-game HUD (MainPanel) at 1920x1080: its update with HP, experience,
// crime and coins changing every frame and a skill cooling down, then the canvas laid out and
// drawn into the screen overlay. Reports the overlay's draw runs.
#include <benchmark/benchmark.h>

#include "app/register_game.h"
#include "core/game_manager.h"
#include "platform/engine/engine.h"
#include "platform/render/render_service.h"
#include "platform/render/text_drawer.h"
#include "platform/ui/canvas.h"
#include "ui/main_panel.h"

namespace {

// Makes DrawOverlay callable from outside the class, so the benchmark can run the draw pass itself
// into an overlay it owns. It adds no state or behaviour.
class CanvasProbe : public engine::ui::Canvas {
  public:
    using engine::ui::Canvas::DrawOverlay;
};

void BM_MainPanelFrame(benchmark::State& state) {
    std::string error;
    std::unique_ptr<engine::TextDrawer> drawer = engine::TextDrawer::CreateDefault(error);
    // Without a text drawer the run is reported as skipped, with the reason given, because a HUD
    // drawn without its text would give a misleading time.
    if (!drawer) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::SetAssetRoot(HEROCITY_ASSET_DIR);
    engine::World world;
    app::RegisterGameComponents(world.GetRegistry());
    // The same size as in the overlay context below; the two must agree for layout and drawing to
    // use one screen.
    engine::RenderService::Of(world).SetVirtualScreenSize({1920, 1080});
    engine::SceneObject* root = world.CreateObject("Canvas");
    root->AddComponent<engine::ui::RectTransform>();
    auto* canvas = root->AddComponent<CanvasProbe>();
    canvas->scaleMode = engine::ui::CanvasScale::ScaleWithScreenSize;
    canvas->matchWidthOrHeight = 0.5f;
    engine::SceneObject* hud = world.Instantiate("UI/MainPanel", &root->Transform());
    if (!hud) {
        state.SkipWithError("UI/MainPanel does not load");
        return;
    }
    auto* panel = hud->GetComponent<BaseMonoManager::Panel::MainPanel>();
    // Held by reference, so the writes in the loop change the game manager's own values.
    auto& pc = BaseMonoManager::GameManager::Instance()->Vars().playerConfig;
    world.Step(1.0f / 60.0f);
    engine::Overlay overlay;
    engine::OverlayContext context{overlay, drawer.get(), {1920, 1080}};
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        // HP cycles through 100 to 399: frame 299 gives 399 and frame 300 gives 100 again.
        // playerCirLv moves only every 60 frames, from 1 up to 5 and back to 1 at frame 300.
        pc.HP = 100 + frame % 300;
        pc.playerExp = frame % 90;
        pc.playerCirLv = 1 + (frame / 60) % 5;
        if (frame % 30 == 0) pc.coin += 10;
        if (frame % 60 == 0) panel->OnHulkSkillBtnDown(0);
        world.Step(1.0f / 60.0f);
        // The overlay is reused, so without this the vertices and draws of earlier frames would
        // pile up; it also makes the count after the loop that of the last frame alone.
        overlay.Clear();
        canvas->DrawOverlay(context);
        drawer->Sync();
        benchmark::DoNotOptimize(overlay.vertices.data());
    }
    state.counters["draw_calls"] = double(overlay.draws.size());
}
BENCHMARK(BM_MainPanelFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
