/*
 * Drives the pointer path from an injected touch or mouse report, through the input service and a
 * world step, to the event system and the widget or area handler that receives it. Small recording
 * components and a handler note what arrives, and the tests compare those notes with the expected
 * order and distances. Buttons and scroll views are then exercised over the same path, including
 * their authored calls, inertia and limits. Positions assume the fixture's 1280 by 720 screen,
 * whose centre is (640, 360) with y pointing up; only the raw mouse button and move reports use
 * top-left window coordinates.
 */
#include "platform/ui/opacity_group.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/selectable.h"
#include "tests/ui/ui_fixture.h"

namespace uitest {
namespace {

using engine::TouchPhase;
using engine::ui::Button;

// Records the events that reach its object.
class Recorder : public engine::Component,
                 public engine::ui::PointerDownHandler,
                 public engine::ui::PointerUpHandler,
                 public engine::ui::PointerClickHandler,
                 public engine::ui::BeginDragHandler,
                 public engine::ui::DragHandler,
                 public engine::ui::EndDragHandler {
  public:
    // Kept in order of arrival, so a test can compare the whole sequence and catch an extra or
    // misplaced event.
    std::vector<std::string> events;
    void OnPointerDown(engine::ui::PointerEvent&) override { events.push_back("down"); }
    void OnPointerUp(engine::ui::PointerEvent&) override { events.push_back("up"); }
    void OnPointerClick(engine::ui::PointerEvent&) override { events.push_back("click"); }
    void OnBeginDrag(engine::ui::PointerEvent&) override { events.push_back("begin"); }
    void OnDrag(engine::ui::PointerEvent&) override { events.push_back("drag"); }
    void OnEndDrag(engine::ui::PointerEvent&) override { events.push_back("end"); }
};

// Counts presses and sums drag movement for pointers that no widget has taken.
class Area : public engine::ui::AreaHandler {
  public:
    glm::vec2 dragged{0};
    int downs = 0, ups = 0;
    void OnAreaDown(const engine::ui::PointerEvent&) override { ++downs; }
    void OnAreaDrag(const engine::ui::PointerEvent& e) override { dragged += e.delta; }
    void OnAreaUp(const engine::ui::PointerEvent&) override { ++ups; }
};

using Strings = std::vector<std::string>;

TEST_F(UiTest, TopMostTargetTakesThePointerUnlessAGroupLetsItThrough) {
    // Back spans x 440 to 840 and Front x 640 to 740, so the probes at 690, 600 and 1000 hit both,
    // Back alone and neither.
    engine::SceneObject* back = Widget(nullptr, "Back", {400, 400});
    engine::SceneObject* front = Widget(nullptr, "Front", {100, 100}, {50, 0});
    engine::SceneObject* child = Widget(front, "Label", {20, 20});
    // The label is centred at (690, 360), right under the first probe. Not being a target, it lets
    // the ray reach Front, its parent.
    child->GetComponent<engine::ui::Image>()->raycastTarget = false;
    LayOut();
    auto& events = engine::ui::UiEventSystem::Of(world());
    EXPECT_EQ(events.RaycastObject({690, 360}), front) << "later sibling on top";
    EXPECT_EQ(events.RaycastObject({600, 360}), back);
    EXPECT_EQ(events.RaycastObject({1000, 360}), nullptr);
    auto* group = front->AddComponent<engine::ui::OpacityGroup>();
    group->blocksRaycasts = false;
    EXPECT_EQ(events.RaycastObject({690, 360}), back) << "a group that does not block";
    group->blocksRaycasts = true;
    group->alpha = 0.0f;  // invisible but still blocking
    EXPECT_EQ(events.RaycastObject({690, 360}), front);
    front->SetActive(false);
    EXPECT_EQ(events.RaycastObject({690, 360}), back);
}

TEST_F(UiTest, TapsClickAndDragsDoNotFromTouchAndMouse) {
    engine::SceneObject* w = Widget(nullptr, "W", {200, 200});
    auto* rec = w->AddComponent<Recorder>();
    Area area;
    // Registered before the widget cases, so that the zero count after them proves presses on a
    // widget do not reach the area as well.
    engine::ui::UiEventSystem::Of(world()).AddAreaHandler(&area);
    struct Case {
        const char* name;
        // The last point is where the finger lifts, so a two-point path has no Moved frame at all.
        std::vector<glm::vec2> path;  // down, moves, up
        Strings expected;
    } cases[] = {
        {"tap", {{640, 360}, {640, 360}}, {"down", "up", "click"}},
        {"small slip", {{640, 360}, {645, 362}, {645, 362}}, {"down", "up", "click"}},
        {"drag",
         {{640, 360}, {660, 360}, {700, 360}, {700, 360}},
         {"down", "begin", "drag", "drag", "up", "end"}},
        {"released outside", {{640, 360}, {1000, 360}}, {"down", "up"}},
    };
    // The slip moves about 5 pixels and still clicks, while the drag moves 20 at once and begins.
    // The last case lifts at x 1000, outside the widget's 540 to 740, so it gets its up event but
    // no click.
    for (const Case& c : cases) {
        rec->events.clear();
        Frame({{1, TouchPhase::Began, c.path.front()}});
        for (size_t i = 1; i + 1 < c.path.size(); ++i) Frame({{1, TouchPhase::Moved, c.path[i]}});
        Frame({{1, TouchPhase::Ended, c.path.back()}});
        // An empty frame separates the cases, since each one uses touch id 1 again.
        Frame();
        EXPECT_EQ(rec->events, c.expected) << c.name;
    }
    EXPECT_EQ(area.downs, 0) << "every press began on the widget";

    // The mouse is a touch too; a drag over no widget reaches the area handler.
    rec->events.clear();
    // Written out step by step because Frame() can only inject touches; the mouse reports have to
    // fall between BeginFrame and Update.
    input().BeginFrame();
    // Measured from the top, y 100 is 620 from the bottom on a 720-pixel screen, clear of the
    // widget, which spans 540 to 740 across and 260 to 460 up.
    input().MouseButton(0, true, {100, 100});  // window coordinates: top-left origin
    input().Update(1.0f / 60.0f);
    world().Step(1.0f / 60.0f);
    input().BeginFrame();
    input().MouseMoved({160, 100});
    input().Update(1.0f / 60.0f);
    world().Step(1.0f / 60.0f);
    input().BeginFrame();
    input().MouseButton(0, false, {160, 100});
    input().Update(1.0f / 60.0f);
    world().Step(1.0f / 60.0f);
    Frame();
    EXPECT_EQ(area.downs, 1);
    EXPECT_EQ(area.ups, 1);
    EXPECT_NEAR(area.dragged.x, 60.0f, 0.5f);
    EXPECT_TRUE(rec->events.empty());
    // The handler is a local and the world belongs to the fixture, so it must be unregistered
    // before it goes out of scope.
    engine::ui::UiEventSystem::Of(world()).RemoveAreaHandler(&area);
}

// A target for authored button calls.
class Counter : public engine::Component {
  public:
    int total = 0;
    std::string last;
    void Add(int n) { total += n; }
    void Name(std::string s) { last = std::move(s); }
    // Authored calls find the component and its methods by these registered strings, so they must
    // match what the test writes into each call.
    static void Describe(engine::TypeBuilder<Counter>& t) {
        t.Name("Test.Counter").Method("Add", &Counter::Add).Method("Name", &Counter::Name);
    }
};

TEST_F(UiTest, ButtonRunsAuthoredCallsThenListenersAndReportsCallsThatDoNotBind) {
    engine::SceneObject* target = world().CreateObject("Target");
    auto* counter = target->AddComponent<Counter>();
    engine::SceneObject* w = Widget(nullptr, "Btn", {200, 100});
    auto* button = w->AddComponent<Button>();
    using engine::ui::CallArgument;
    // Both values are filled in for every call; the argument kind picks which one is passed, so
    // Add gets 5 and Name gets "hi".
    auto call = [&](const char* method, CallArgument a) {
        engine::ui::PersistentCall c;
        c.target = engine::Handle<engine::SceneObject>(target);
        c.component = "Test.Counter";
        c.method = method;
        c.argument = a;
        c.intValue = 5;
        c.stringValue = "hi";
        return c;
    };
    // Calls 0 and 3 bind. Call 1 names an unknown method and call 2 passes a string to an int
    // parameter, which gives the two content errors expected below.
    button->onClick.calls = {call("Add", CallArgument::Int), call("Missing", CallArgument::None),
                             call("Add", CallArgument::String), call("Name", CallArgument::String)};
    // Starts at a value that Add cannot produce here, so a listener that never ran differs from
    // one that ran before the calls and saw 0.
    int listenerSawTotal = -1;
    button->onClick.AddListener([&] { listenerSawTotal = counter->total; });
    engine::LogCapture log;
    Frame();  // Start checks the calls
    EXPECT_TRUE(
        log.Contains("UI.Button onClick call 1 (Test.Counter.Missing) Test.Counter on Target has "
                     "no method Missing"));
    EXPECT_TRUE(log.Contains("Test.Counter.Add takes int, the call passes string"));
    EXPECT_EQ(world().ContentErrorCount(), 2u);

    Frame({{1, TouchPhase::Began, {640, 360}}});
    EXPECT_TRUE(button->IsPressed());
    Frame({{1, TouchPhase::Ended, {640, 360}}});
    EXPECT_EQ(counter->total, 5) << "the bad calls are skipped, the rest run";
    EXPECT_EQ(counter->last, "hi");
    EXPECT_EQ(listenerSawTotal, 5) << "listeners after the authored calls";

    // Were the press still accepted, call 0 would run again and the total would become 10.
    button->interactable = false;
    Frame({{1, TouchPhase::Began, {640, 360}}});
    Frame({{1, TouchPhase::Ended, {640, 360}}});
    EXPECT_EQ(counter->total, 5) << "not interactable";
    EXPECT_EQ(w->GetComponent<engine::ui::Image>()->Tint(), button->disabledColor.ToVec4());
}

TEST_F(UiTest, ScrollViewDragsWithinItsContentAndCoastsAfterRelease) {
    engine::SceneObject* view = Widget(nullptr, "View", {200, 200});
    // Content and view share their top-left corner. With 1000 units of content in a 200-unit view,
    // the offset can run from 0 to 800.
    engine::SceneObject* content = Widget(view, "Content", {200, 1000}, {0, 0}, false, {0, 1});
    content->GetComponent<engine::ui::RectTransform>()->pivot = {0, 1};
    auto* scroll = view->AddComponent<engine::ui::ScrollView>();
    scroll->content = engine::Handle<engine::ui::RectTransform>(
        content->GetComponent<engine::ui::RectTransform>());
    Frame();
    Frame({{1, TouchPhase::Began, {640, 300}}});
    Frame({{1, TouchPhase::Moved, {640, 330}}});
    Frame({{1, TouchPhase::Moved, {640, 380}}});
    // The finger rose from 300 to 380, and the offset follows the whole 80, including the part
    // moved before the drag was recognised.
    EXPECT_NEAR(scroll->Offset().y, 80.0f, 0.5f);
    const float atRelease = scroll->Offset().y;
    EXPECT_GT(atRelease, 0.0f);
    Frame({{1, TouchPhase::Ended, {640, 380}}});
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_GT(scroll->Offset().y, atRelease) << "inertia";
    // Ten seconds of frames let the coasting end; the velocity must then be exactly zero, not
    // merely small.
    for (int i = 0; i < 600; ++i) Frame();
    EXPECT_EQ(scroll->Velocity(), glm::vec2(0.0f));
    // Dragging far down stops at the top end.
    Frame({{1, TouchPhase::Began, {640, 300}}});
    // Twenty moves of 50 pull the finger down 1000, more than the 800 the content can travel, so
    // the top limit is reached from any offset.
    for (int i = 1; i <= 20; ++i) Frame({{1, TouchPhase::Moved, {640, 300.0f - 50.0f * i}}});
    Frame({{1, TouchPhase::Ended, {640, -700}}});
    EXPECT_EQ(scroll->Offset().y, 0.0f);
    // The mouse wheel over it scrolls it: down shows what is below.
    input().BeginFrame();
    input().MouseMoved({640, 360});
    input().MouseWheel(-2.0f);
    input().Update(1.0f / 60.0f);
    world().Step(1.0f / 60.0f);
    // The drag above left the offset at 0, so two notches down give exactly twice the sensitivity.
    EXPECT_EQ(scroll->Offset().y, 2 * scroll->scrollSensitivity);
}

}  // namespace
}  // namespace uitest
