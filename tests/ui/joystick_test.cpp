/*
 * Tests the on-screen joystick: first the plain function that turns an offset into a value, then
 * the component driven by touches and input axes. The fixture builds a touch zone with a ring and
 * a handle inside, and records both the reports to a subscriber and the changes of value. Touches
 * are fed in through frames, and the value and the places of ring and handle are read afterwards.
 * The pause query is set on the class and not on one stick, so the test that sets it also clears
 * it.
 */
#include "platform/ui/joystick.h"
#include "tests/ui/ui_fixture.h"

namespace uitest {
namespace {

using engine::TouchPhase;
using engine::ui::Joystick;
using engine::ui::JoystickPlacement;

TEST(UiJoystick, ValueIsOffsetOverRadiusClampedWithDeadCentreAndZone) {
    using engine::ui::JoystickValue;
    EXPECT_EQ(JoystickValue({0, 0}, 50, 0), glm::vec2(0, 0)) << "dead centre";
    EXPECT_EQ(JoystickValue({25, 0}, 50, 0), glm::vec2(0.5f, 0));
    EXPECT_EQ(JoystickValue({0, -50}, 50, 0), glm::vec2(0, -1));
    // The offset is 500 long, ten times the radius, so only its direction is kept: 300 / 500 and
    // 400 / 500.
    const glm::vec2 far = JoystickValue({300, 400}, 50, 0);
    EXPECT_NEAR(far.x, 0.6f, 1e-5f);
    EXPECT_NEAR(far.y, 0.8f, 1e-5f);
    // 5 / 50 is 0.1, which is below the zone of 0.2.
    EXPECT_EQ(JoystickValue({5, 0}, 50, 0.2f), glm::vec2(0, 0)) << "inside the dead zone";
    EXPECT_EQ(JoystickValue({5, 0}, 0, 0), glm::vec2(0, 0)) << "no radius";
}

class JoystickTest : public UiTest {
  protected:
    Joystick* Make(JoystickPlacement placement) {
        // A 400x400 touch zone at the lower left, the ring 100 wide at its centre.
        engine::SceneObject* zone = Widget(nullptr, "Stick", {400, 400}, {200, 200}, true, {0, 0});
        engine::SceneObject* ring = Widget(zone, "Background", {100, 100});
        Widget(ring, "Handle", {40, 40});
        // Added once the ring and handle exist. The fixture never assigns them to the stick, yet
        // the tests read them from it after the first frames.
        auto* stick = zone->AddComponent<Joystick>();
        stick->placement = placement;
        stick->Subscribe([this](glm::vec2 v) { reports.push_back(v); });
        stick->OnValueChanged([this](glm::vec2 v) { changes.push_back(v); });
        return stick;
    }
    std::vector<glm::vec2> reports, changes;
};

TEST_F(JoystickTest, FixedStickReportsEveryFrameAndChangesOnce) {
    Joystick* stick = Make(JoystickPlacement::Fixed);
    Frame();
    // The first frame reports the resting value but does not count it as a change.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports.back(), glm::vec2(0, 0));
    EXPECT_TRUE(changes.empty());
    Frame({{1, TouchPhase::Began, {225, 200}}});  // 25 px right of the centre
    // The ring is 100 wide, so its radius is 50 and 25 px gives 0.5.
    EXPECT_EQ(stick->Value(), glm::vec2(0.5f, 0));
    Frame();
    Frame();
    EXPECT_EQ(reports.size(), 4u) << "a report every frame while active";
    EXPECT_EQ(changes.size(), 1u) << "one change while it holds still";
    Frame({{1, TouchPhase::Moved, {200, 100}}});  // far below: clamped to the ring
    EXPECT_EQ(stick->Value(), glm::vec2(0, -1));
    // The handle stops at the ring's edge, 50 px down, though the finger is 100 px away.
    EXPECT_EQ(stick->GetComponent<Joystick>()->handle.Get()->AnchoredPosition(), glm::vec2(0, -50));
    Frame({{1, TouchPhase::Ended, {200, 100}}});
    Frame();
    EXPECT_EQ(stick->Value(), glm::vec2(0, 0)) << "released";
    EXPECT_EQ(changes.back(), glm::vec2(0, 0));
}

TEST_F(JoystickTest, DynamicStickCentresWhereTheTouchStartsAndReturns) {
    Joystick* stick = Make(JoystickPlacement::Dynamic);
    Frame();
    Frame({{1, TouchPhase::Began, {100, 300}}});
    EXPECT_EQ(stick->Value(), glm::vec2(0, 0)) << "the ring comes to the finger";
    // The ring's place is measured from the zone's centre at (200, 200), so a touch at (100, 300)
    // puts it at (-100, 100).
    EXPECT_EQ(stick->background.Get()->AnchoredPosition(), glm::vec2(-100, 100));
    Frame({{1, TouchPhase::Moved, {150, 300}}});
    // The finger is now 50 px from where it began, a full radius.
    EXPECT_EQ(stick->Value(), glm::vec2(1, 0));
    Frame({{1, TouchPhase::Ended, {150, 300}}});
    Frame();
    EXPECT_EQ(stick->background.Get()->AnchoredPosition(), glm::vec2(0, 0));
    stick->SetPlacement(JoystickPlacement::Fixed);
    Frame({{1, TouchPhase::Began, {100, 300}}});
    EXPECT_EQ(stick->background.Get()->AnchoredPosition(), glm::vec2(0, 0)) << "fixed again";
    // The same touch is about 141 px from the ring that now stays put, so the value has its full
    // length.
    EXPECT_GT(glm::length(stick->Value()), 0.99f);
}

TEST_F(JoystickTest, AxesDriveItWithoutTouchAndOnlyWhereAllowed) {
    Joystick* first = Make(JoystickPlacement::Fixed);
    Joystick* second = Make(JoystickPlacement::Fixed);
    second->useInputAxes = false;
    input().InjectAxis(engine::InputAxis::Horizontal, 1.0f);
    input().InjectAxis(engine::InputAxis::Vertical, 1.0f);
    Frame();
    // Full input on both axes would have a length of about 1.41; it is cut to 1, or about 0.71 on
    // each axis.
    EXPECT_NEAR(glm::length(first->Value()), 1.0f, 1e-5f) << "diagonal kept inside the ring";
    EXPECT_NEAR(first->Value().x, first->Value().y, 1e-5f);
    EXPECT_EQ(second->Value(), glm::vec2(0, 0));
    bool paused = true;
    // The query holds a reference to the local flag, so it has to be cleared before this test
    // returns.
    Joystick::SetPauseQuery([&paused] { return paused; });
    Frame();
    EXPECT_FALSE(first->handle.Get()->Object().ActiveSelf()) << "hidden while paused";
    paused = false;
    Frame();
    EXPECT_TRUE(first->handle.Get()->Object().ActiveSelf());
    Joystick::SetPauseQuery(nullptr);
}

}  // namespace
}  // namespace uitest
