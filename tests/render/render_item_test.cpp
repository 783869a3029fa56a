#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/render/components/camera.h"
#include "platform/render/null_backend.h"
#include "platform/render/render_item.h"
#include "platform/render/render_service.h"
#include "tests/render/recording_backend.h"

namespace engine {
namespace {

// A kind of drawable the service has never heard of: it plays every role it is given and
// writes down which hooks ran. Its overlay quad's colour red channel names it.
class ProbeItem final : public RenderItem {
  public:
    ProbeItem(std::uint8_t roles, float id, int order = 0)
        : RenderItem(roles), id_(id), order_(order) {}

    std::vector<std::string> calls;
    Aabb bounds{glm::vec3(-1), glm::vec3(1)};
    glm::ivec4 clip{0, 0, 0, 0};  // pushed around its quad when not empty

  protected:
    Aabb UpdateWorldBounds() override { return bounds; }
    void AppendTo(ViewContext& context) override {
        calls.push_back(context.visible ? "append seen" : "append unseen");
    }
    void OnVisibilityChanged(bool visible) override {
        calls.push_back(visible ? "visible" : "invisible");
    }
    int OverlayOrder() const override { return order_; }
    void DrawOverlay(OverlayContext& context) override {
        calls.push_back("overlay");
        if (clip.z > 0) context.overlay.PushClip(clip);
        context.overlay.AddQuad(nullptr, {0, 0, 10, 10}, {0, 0, 1, 1}, {id_, 0, 0, 1});
    }
    void Simulate(float dt) override {
        calls.push_back("simulate " + std::to_string(int(dt * 60)));
    }

  private:
    float id_;
    int order_;
};

class RenderItems : public ::testing::Test {
  protected:
    void SetUp() override {
        service().UseBackend(std::make_unique<testing::RecordingBackend>(log_), nullptr, nullptr);
        SceneObject* eye = world_.CreateObject("Eye");
        eye->AddComponent<Camera>();
        eye->Transform().SetPosition({0, 0, -10});
    }
    void TearDown() override {
        world_.Shutdown();
        service().UseBackend(nullptr, nullptr, nullptr);
    }
    RenderService& service() { return RenderService::Of(world_); }
    void Step() { world_.Step(1.0f / 60.0f); }
    // Red channels of the last frame's overlay draws, in the order they are drawn.
    std::vector<float> DrawnIds() {
        Overlay overlay;
        overlay.draws = log_.overlayDraws.back();
        overlay.vertices = log_.overlays.back();
        std::vector<uint32_t> order;
        OverlayDrawOrder(overlay, order);
        std::vector<float> ids;
        for (uint32_t i : order)
            ids.push_back(overlay.vertices[overlay.draws[i].firstVertex].color.r);
        return ids;
    }

    World world_;
    testing::RecordingBackend::Log log_;
};

TEST_F(RenderItems, ANewKindRegistersOnceAndGetsTheHooksOfItsRoles) {
    ProbeItem item(RenderItem::kWorld | RenderItem::kSimulate | RenderItem::kOverlay, 0.5f);
    ProbeItem lightOnly(RenderItem::kLight, 0.25f);
    service().Add(&item);
    service().Add(&item);  // already registered: no second entry
    service().Add(&lightOnly);
    Step();
    EXPECT_EQ(item.calls,
              (std::vector<std::string>{"simulate 1", "visible", "append seen", "overlay"}));
    EXPECT_TRUE(item.IsVisible());
    EXPECT_TRUE(lightOnly.calls.empty()) << "no hooks of roles it does not play";

    item.calls.clear();
    item.bounds = {glm::vec3(0, 0, -50), glm::vec3(1, 1, -49)};  // behind the camera
    Step();
    EXPECT_EQ(item.calls,
              (std::vector<std::string>{"simulate 1", "invisible", "append unseen", "overlay"}));

    item.calls.clear();
    item.bounds = {glm::vec3(-1), glm::vec3(1)};
    service().Remove(&item);
    service().Remove(&item);
    EXPECT_FALSE(item.Registered());
    Step();
    EXPECT_TRUE(item.calls.empty());
    EXPECT_TRUE(log_.overlayDraws.back().empty());

    service().Add(&item);  // comes back and announces itself again
    Step();
    EXPECT_EQ(item.calls,
              (std::vector<std::string>{"simulate 1", "visible", "append seen", "overlay"}));
    service().Remove(&lightOnly);

    {
        ProbeItem forgotten(RenderItem::kWorld | RenderItem::kOverlay, 0.75f);
        service().Add(&forgotten);
        Step();
    }  // destroyed while registered: it leaves the service
    Step();
    EXPECT_EQ(log_.overlayDraws.back().size(), 1u) << "only `item` draws";
}

TEST_F(RenderItems, OverlayItemsDrawByOrderThenRegistrationWithTheirClips) {
    ProbeItem top(RenderItem::kOverlay, 0.1f, 5);
    ProbeItem first(RenderItem::kOverlay, 0.2f);
    ProbeItem second(RenderItem::kOverlay, 0.3f);
    ProbeItem under(RenderItem::kOverlay, 0.4f, -1);
    second.clip = {2, 3, 4, 5};
    for (ProbeItem* p : {&top, &first, &second, &under}) service().Add(p);
    Step();
    EXPECT_EQ(DrawnIds(), (std::vector<float>{0.4f, 0.2f, 0.3f, 0.1f}));
    const std::vector<OverlayDraw>& draws = log_.overlayDraws.back();
    ASSERT_EQ(draws.size(), 4u);
    for (const OverlayDraw& d : draws) {
        const float id = log_.overlays.back()[d.firstVertex].color.r;
        // One item's clip ends with it: the next one draws on the whole screen again.
        EXPECT_EQ(d.clip.enabled, id == 0.3f) << id;
    }

    // Re-registering moves an item after the others of its order, whatever the list holds.
    service().Remove(&first);
    service().Add(&first);
    Step();
    EXPECT_EQ(DrawnIds(), (std::vector<float>{0.4f, 0.3f, 0.2f, 0.1f}));
    for (ProbeItem* p : {&top, &first, &second, &under}) service().Remove(p);
}

TEST(OverlayOrder, KeysSortStablyAndClipsNestAsIntersections) {
    Overlay o;
    const auto quad = [&](float id) {
        o.AddQuad(nullptr, {0, 0, 1, 1}, {0, 0, 1, 1}, {id, 0, 0, 1});
    };
    o.SetOrder(3);
    quad(1);
    o.SetOrder(0);
    quad(2);
    o.PushClip({0, 0, 100, 50});
    quad(3);
    o.PushClip({80, 20, 100, 100});  // overlaps the outer clip in 20 x 30 pixels
    quad(4);
    o.PushClip({500, 500, 10, 10});  // outside the outer clips: nothing of it is drawn
    quad(5);
    o.PopClip();
    o.PopClip();
    quad(6);
    o.PopClip();
    o.PopClip();  // one too many: no clip, no harm
    o.SetOrder(-2);
    quad(7);
    quad(8);  // same state as the last: joins its draw

    ASSERT_EQ(o.draws.size(), 7u);
    EXPECT_EQ(o.draws[3].clip, (OverlayClip{true, {80, 20, 20, 30}}));
    EXPECT_EQ(o.draws[4].clip.rect.z * o.draws[4].clip.rect.w, 0);
    EXPECT_EQ(o.draws[5].clip, (OverlayClip{true, {0, 0, 100, 50}}));
    EXPECT_FALSE(o.draws[6].clip.enabled);
    EXPECT_EQ(o.draws[6].vertexCount, 12u);

    std::vector<uint32_t> order;
    OverlayDrawOrder(o, order);
    std::vector<float> ids;
    for (uint32_t i : order) ids.push_back(o.vertices[o.draws[i].firstVertex].color.r);
    EXPECT_EQ(ids, (std::vector<float>{7, 2, 3, 4, 6, 1})) << "the clipped-away draw is dropped";

    NullBackend null;
    null.BeginFrame({1280, 720});
    null.DrawOverlay(o);
    null.EndFrame();
    EXPECT_EQ(null.Stats().drawCalls, 6) << "the same draws as the GL back end makes";

    o.Clear();
    EXPECT_EQ(o.Order(), 0);
    EXPECT_FALSE(o.Clip().enabled);
}

}  // namespace
}  // namespace engine
