/*
 * Runs frames of a world of still boxes against a back end that records draw items instead of
 * drawing them. Each Step makes the render service cull for the camera and the sun's shadows, pass
 * the surviving items to DrawView and send visibility hooks to the objects. The tests then compare
 * three views of the same result: the recorded items, the renderers' IsVisible and the hook counts
 * kept by a component on each box.
 */
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/render/components/camera.h"
#include "platform/render/components/light.h"
#include "platform/render/components/mesh_renderer.h"
#include "platform/render/render_service.h"

namespace engine {
namespace {

// Keeps the meshes of each frame's first view and whether the camera saw them.
class ItemsBackend final : public RenderBackend {
  public:
    std::vector<std::pair<const Mesh*, bool>> items;
    std::string_view Name() const override { return "items"; }
    bool HasGpu() const override { return false; }
    void BeginFrame(glm::ivec2) override { items.clear(); }
    void DrawView(const RenderView& view) override {
        // Items already recorded mean an earlier view of this frame was kept, so later views are
        // ignored. A view without items leaves the list empty and the next one is taken instead.
        if (!items.empty()) return;
        for (const DrawItem& d : view.items) items.push_back({d.mesh, d.visible});
    }
    void DrawOverlay(const Overlay&) override {}
    void EndFrame() override {}
    bool ReadFrame(Image&, std::string&) override { return false; }
    bool ReadTexture(const Texture&, Image&, std::string&) override { return false; }
};

// Counts hook calls rather than keeping a flag, so a repeated or lost notification shows up in the
// totals.
class Seen : public Component {
  public:
    int shown = 0, hidden = 0;
    void OnBecameVisible() override { ++shown; }
    void OnBecameInvisible() override { ++hidden; }
};

// A camera at the origin looking along +z with a shadow-casting sun, over still boxes.
class StillItems : public ::testing::Test {
  protected:
    StillItems() {
        auto backend = std::make_unique<ItemsBackend>();
        // The raw pointer is taken before the move: the service owns the back end from then on,
        // and the tests only read its items through backend_.
        backend_ = backend.get();
        RenderService::Of(world_).UseBackend(std::move(backend), nullptr, nullptr);
        eye_ = world_.CreateObject("Eye");
        eye_->AddComponent<Camera>()->farClipPlane = 200.0f;
        SceneObject* sun = world_.CreateObject("Sun");
        sun->Transform().SetEulerAngles({50, 0, 0});  // shining forward and down
        sun->AddComponent<Light>()->shadowDistance = 40.0f;
    }
    ~StillItems() override { world_.Shutdown(); }

    MeshRenderer* Still(glm::vec3 at) {
        SceneObject* o = world_.CreateObject("Still");
        o->SetStatic(true);
        o->Transform().SetPosition(at);
        o->AddComponent<Seen>();
        return o->AddComponent<MeshRenderer>();
    }
    // How the frame's view listed a renderer: -1 not at all, 0 as a caster only, 1 as seen.
    int Listed(const MeshRenderer* r) const {
        // Renderers are matched by mesh pointer, so two that share a mesh cannot be told apart and
        // the first listed item answers for both. Tests with several boxes give them meshes of
        // their own.
        for (auto [mesh, visible] : backend_->items)
            if (mesh == r->SharedMesh().get()) return visible ? 1 : 0;
        return -1;
    }

    World world_;
    ItemsBackend* backend_ = nullptr;
    SceneObject* eye_ = nullptr;
};

TEST_F(StillItems, OnlyWhatACameraOrItsShadowsReachIsListed) {
    MeshRenderer* ahead = Still({0, 0, 20});
    MeshRenderer* behind = Still({0, 0, -15});  // out of view, shadow falls forward into it
    MeshRenderer* far = Still({0, 0, -400});
    // Distinct meshes, so the listing tells them apart.
    PrimitiveShape s;
    for (MeshRenderer* r : {ahead, behind, far}) {
        s.size += glm::vec3(0.1f);
        r->SetSharedMesh(BuildPrimitive(s));
    }
    world_.Step(1.0f / 60.0f);
    RenderService& service = RenderService::Of(world_);
    EXPECT_EQ(service.StillItemCount(), 3u);
    EXPECT_EQ(service.MovingItemCount(), 0u);
    EXPECT_EQ(Listed(ahead), 1);
    EXPECT_EQ(Listed(behind), 0);
    // At 400 units behind the eye the box is ten times the shadow distance away, so neither the
    // view nor the shadows need it.
    EXPECT_EQ(Listed(far), -1);
    EXPECT_TRUE(ahead->IsVisible());
    EXPECT_FALSE(behind->IsVisible());
}

TEST_F(StillItems, TurningAwayAndBackTellsTheObjectAndDisablingRemovesIt) {
    MeshRenderer* r = Still({0, 0, 20});
    Seen* seen = r->Object().GetComponent<Seen>();
    world_.Step(1.0f / 60.0f);
    EXPECT_EQ(seen->shown, 1);
    // Half a turn puts the box at z = 20 behind the camera without touching the box, so the change
    // must come from culling anew, not from a moved object.
    eye_->Transform().SetEulerAngles({0, 180, 0});
    world_.Step(1.0f / 60.0f);
    EXPECT_EQ(seen->hidden, 1);
    EXPECT_FALSE(r->IsVisible());
    eye_->Transform().SetEulerAngles({0, 0, 0});
    world_.Step(1.0f / 60.0f);
    EXPECT_EQ(seen->shown, 2);

    r->SetEnabled(false);
    EXPECT_FALSE(r->IsVisible());  // leaving the service counts as seen by nobody
    world_.Step(1.0f / 60.0f);
    EXPECT_EQ(RenderService::Of(world_).StillItemCount(), 0u);
    EXPECT_EQ(Listed(r), -1);
    // Switching on again counts as a fresh appearance: shown goes from 2 to 3 though neither box
    // nor camera moved.
    r->SetEnabled(true);
    world_.Step(1.0f / 60.0f);
    EXPECT_EQ(Listed(r), 1);
    EXPECT_EQ(seen->shown, 3);
}

TEST_F(StillItems, AHookThatDisablesAnotherStillItemLeavesNothingDangling) {
    MeshRenderer* a = Still({0, 0, 20});
    MeshRenderer* b = Still({1, 0, 20});
    PrimitiveShape s;
    s.size = glm::vec3(0.5f);
    b->SetSharedMesh(BuildPrimitive(s));
    // Each of the two boxes switches the other off once it is seen. Whichever hook runs first
    // wins, and the loser's hook must not run afterwards, or both would end up disabled.
    struct Disabler : Component {
        MeshRenderer* other = nullptr;
        void OnBecameVisible() override { other->SetEnabled(false); }
    };
    a->Object().AddComponent<Disabler>()->other = b;
    b->Object().AddComponent<Disabler>()->other = a;
    world_.Step(1.0f / 60.0f);  // the first hook disables the other before it is drawn
    // Counts a box as listed whether seen or only casting. 2 would mean the disabled box was still
    // drawn, 0 that both hooks ran; which box survives is left open.
    const int listed = (Listed(a) >= 0) + (Listed(b) >= 0);
    EXPECT_EQ(listed, 1);
}

}  // namespace
}  // namespace engine
