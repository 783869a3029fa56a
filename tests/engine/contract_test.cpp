// A component's contract with its data: field ranges and rules, and bindings of named children,
// objects and siblings, applied once before Awake after loads and copies.
#include "tests/engine/engine_fixture.h"

namespace enginetest {
namespace {

using engine::Component;
using engine::Handle;
using engine::SceneObject;

// Tests that load JSON scenes and templates, or build objects in code, and then check what the
// engine did with the rules in each component's Describe. Gauge declares limits on its fields,
// while Hud declares pointers and handles to be filled from children, from its own object and from
// named objects in the scene. Fill and Animator are empty types for those bindings to find. The
// fixture constructor registers all four under the names used in the JSON, so it has to run before
// a load. The tests then read component fields, captured log text and the content error count.
class Gauge : public Component {
  public:
    int level = 1;
    float speed = 5;
    std::string label = "gauge";
    Handle<SceneObject> target;
    static void Describe(engine::TypeBuilder<Gauge>& t) {
        // A rule applies to the field declared just before it, so the order of this chain matters:
        // moving the 1 to 10 range below "speed" would limit speed instead of level.
        t.Field("level", &Gauge::level)
            .Range(1, 10)
            .Field("speed", &Gauge::speed)
            .Range(0, 100)
            .Field("label", &Gauge::label)
            .NonEmpty()
            .Field("target", &Gauge::target)
            .Required();
    }
};

class Fill : public Component {};
class Animator : public Component {};

// Records what its bindings held when Awake ran.
class Hud : public Component {
  public:
    SceneObject* hpBar = nullptr;
    // Shares its path with hpBar but asks for a component, so the child can be found while this
    // stays null.
    Fill* fill = nullptr;
    engine::Transform* shadow = nullptr;
    Animator* animator = nullptr;
    // The search starts at the object itself and then goes below it, so this can hold the same
    // component as animator.
    Handle<Animator> modelAnimator;
    Handle<SceneObject> joystick;
    Fill* joystickFill = nullptr;
    bool boundBeforeAwake = false;

    // Checks the four bindings that are not optional. If binding happened after Awake, this would
    // record false even though the pointers looked right later in the test.
    void Awake() override { boundBeforeAwake = hpBar && fill && animator && modelAnimator; }
    static void Describe(engine::TypeBuilder<Hud>& t) {
        // Paths are relative to the object that carries the Hud. As with field rules, Optional
        // belongs to the binding before it: "shadow" may be missing, "fill" may not.
        t.Child("hpBar", &Hud::hpBar, "Canvas/HpFile")
            .Child("fill", &Hud::fill, "Canvas/HpFile")
            .Child("shadow", &Hud::shadow, "Shadow")
            .Optional()
            .Sibling(&Hud::animator)
            .InChildren(&Hud::modelAnimator)
            .Named("joystick", &Hud::joystick, "JoystickMove")
            .Optional()
            .Named("joystickFill", &Hud::joystickFill, "JoystickMove")
            .Optional();
    }
};

class ContractTest : public EngineTest {
  protected:
    ContractTest() {
        // The test framework builds a new fixture for each test, so these names are registered
        // again on the same global registry whenever several tests share a process.
        auto& r = engine::Registry::Global();
        r.Register<Gauge>("Test.Gauge");
        r.Register<Fill>("Test.Fill");
        r.Register<Animator>("Test.Animator");
        r.Register<Hud>("Test.Hud");
    }
};

TEST_F(ContractTest, OutOfRangeValuesAreClampedAndReportedOnce) {
    // Target 1 refers to the id of the template's own object, which satisfies the required target.
    // That leaves level and speed as the two bad values.
    WriteAsset("templates/Meter.json", R"({"object": {"name": "Meter", "id": 1,
        "components": [{"type": "Test.Gauge", "fields": {"level": 40, "speed": -3, "target": 1}}]}})");
    WriteAsset("scenes/Dash.json", R"({"objects": [{"name": "Panel", "children": [
        {"template": "Meter"}, {"template": "Meter", "name": "Spare"}]}]})");
    engine::LogCapture log;
    world().LoadSceneNow("Dash");
    // The clamp goes to the nearer end of the range: level 40 becomes 10 and speed -3 becomes 0.
    const Gauge* g = world().Find("Panel/Meter")->GetComponent<Gauge>();
    EXPECT_EQ(g->level, 10);
    EXPECT_EQ(g->speed, 0.0f);
    EXPECT_TRUE(
        log.Contains("\"Panel/Meter\": Test.Gauge.level is 40, outside 1..10; clamped to 10"))
        << log.Lines().front();
    EXPECT_TRUE(log.Contains("\"Panel/Meter\": Test.Gauge.speed is -3, outside 0..100"));
    EXPECT_TRUE(log.Contains("\"Panel/Spare\": Test.Gauge.level is 40"));
    // Two placed copies with two bad fields each give 2 x 2 = 4 warnings, so the report is per
    // place in the scene and not per template.
    EXPECT_EQ(log.Count(engine::LogLevel::Warn), 4);

    // More copies of the template in the same place, and a copy of a clamped object, add nothing.
    SceneObject* panel = world().Find("Panel");
    world().Instantiate("Meter", &panel->Transform());
    world().Instantiate(*world().Find("Panel/Meter"), &panel->Transform());
    Frames(2);
    EXPECT_EQ(log.Count(engine::LogLevel::Warn), 4);
    // A clamped value is a warning and does not count as a content error, unlike the empty
    // required fields in the next test.
    EXPECT_EQ(world().ContentErrorCount(), 0u);

    // Values inside the range, ends included, stay as they are.
    Gauge* fresh = world().CreateObject("Fresh")->AddComponent<Gauge>();
    EXPECT_EQ(fresh->level, 1);
    EXPECT_EQ(fresh->speed, 5.0f);
}

TEST_F(ContractTest, EmptyRequiredFieldsAreContentErrors) {
    // The empty label replaces the default "gauge", and target is left out altogether, so one
    // error comes from a written value and one from a missing value.
    WriteAsset("scenes/Bare.json", R"({"objects": [{"name": "Meter", "components": [
        {"type": "Test.Gauge", "fields": {"label": ""}}]}]})");
    engine::LogCapture log;
    world().LoadSceneNow("Bare");
    EXPECT_TRUE(log.Contains("\"Meter\": Test.Gauge.label must not be empty"));
    EXPECT_TRUE(log.Contains("\"Meter\": Test.Gauge.target must not be empty"));
    EXPECT_EQ(world().ContentErrorCount(), 2u);
    // A failed rule does not remove the component from its object.
    EXPECT_NE(world().Find("Meter")->GetComponent<Gauge>(), nullptr);
}

TEST_F(ContractTest, MissingRequiredBindingIsReportedWithItsPathAndTheComponentStays) {
    // HpFile exists but has no Fill, and there is no Animator anywhere. The path therefore
    // resolves for hpBar, while fill, animator and modelAnimator each fail, which makes the three
    // errors counted below.
    WriteAsset("scenes/Broken.json", R"({"objects": [{"name": "Hero", "children": [
        {"name": "Ui", "components": [{"type": "Test.Hud"}],
         "children": [{"name": "Canvas", "children": [{"name": "HpFile"}]}]}]}]})");
    engine::LogCapture log;
    world().LoadSceneNow("Broken");
    const Hud* hud = world().Find("Hero/Ui")->GetComponent<Hud>();
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->hpBar, world().Find("Hero/Ui/Canvas/HpFile"));
    EXPECT_EQ(hud->fill, nullptr);
    EXPECT_EQ(hud->animator, nullptr);
    EXPECT_FALSE(hud->boundBeforeAwake);
    EXPECT_TRUE(log.Contains(
        "content error: \"Hero/Ui\": Test.Hud.fill: the child \"Canvas/HpFile\" has no "
        "Test.Fill; it stays empty"));
    // The closing semicolon matters: without it this text would also match the "or below it"
    // message, and a lost sibling report would go unnoticed.
    EXPECT_TRUE(log.Contains("\"Hero/Ui\": Test.Hud: no Test.Animator on the object;"));
    EXPECT_TRUE(log.Contains("\"Hero/Ui\": Test.Hud: no Test.Animator on the object or below it"));
    EXPECT_FALSE(log.Contains("shadow"));  // optional ones stay empty quietly
    EXPECT_FALSE(log.Contains("joystick"));
    EXPECT_EQ(world().ContentErrorCount(), 3u);

    // Bindings also run for a component added in code. With no children at all the path itself
    // fails, so the message differs from the one for a child that lacks the component.
    SceneObject* loose = world().CreateObject("Loose");
    loose->AddComponent<Hud>();
    EXPECT_TRUE(log.Contains("\"Loose\": Test.Hud.hpBar: no child \"Canvas/HpFile\""));
}

TEST_F(ContractTest, CopiesBindInsideThemselvesBeforeAwake) {
    WriteAsset("templates/Ui.json", R"({"object": {"name": "Ui",
        "components": [{"type": "Test.Animator"}, {"type": "Test.Hud"}],
        "children": [
            {"name": "Canvas", "children": [{"name": "HpFile", "components": [{"type": "Test.Fill"}]}]},
            {"name": "Model", "active": false, "children": [
                {"name": "Rig", "components": [{"type": "Test.Animator"}]}]}]}})");
    engine::LogCapture log;
    SceneObject* a = world().Instantiate("Ui");
    // The second copy is made from a live object whose pointers are already filled. Its own
    // bindings must lead into its own children, not back into the first copy.
    SceneObject* b = world().Instantiate(*a);
    ASSERT_TRUE(a && b);
    for (SceneObject* copy : {a, b}) {
        const Hud* hud = copy->GetComponent<Hud>();
        EXPECT_TRUE(hud->boundBeforeAwake);
        // The expected objects are looked up from the copy itself, so a pointer left aimed at the
        // other copy fails here.
        EXPECT_EQ(hud->hpBar, copy->FindChild("Canvas/HpFile"));
        EXPECT_EQ(hud->fill, copy->FindChild("Canvas/HpFile")->GetComponent<Fill>());
        EXPECT_EQ(hud->animator, copy->GetComponent<Animator>());
        // The first animator on the object or below: its own, before the inactive rig's.
        EXPECT_EQ(hud->modelAnimator.Get(), copy->GetComponent<Animator>());
        EXPECT_EQ(hud->shadow, nullptr);
    }
    EXPECT_EQ(world().ContentErrorCount(), 0u) << log.Lines().front();
}

TEST_F(ContractTest, NamedBindingFindsTheObjectAnywhereInTheScene) {
    // The joystick comes after the HUD in the file: every object is in place before Awake.
    WriteAsset("scenes/Controls.json", R"({"objects": [
        {"name": "Hud", "components": [{"type": "Test.Animator"}, {"type": "Test.Hud"}],
         "children": [{"name": "Canvas", "children": [
             {"name": "HpFile", "components": [{"type": "Test.Fill"}]}]}]},
        {"name": "Ui", "children": [{"name": "JoystickMove",
                                     "components": [{"type": "Test.Fill"}]}]}]})");
    world().LoadSceneNow("Controls");
    const Hud* hud = world().Find("Hud")->GetComponent<Hud>();
    // The binding gives just the name "JoystickMove", though the object sits below "Ui" and
    // outside the Hud's own tree. The handle takes the object and joystickFill takes the Fill on
    // it.
    SceneObject* joystick = world().Find("Ui/JoystickMove");
    EXPECT_EQ(hud->joystick.Get(), joystick);
    EXPECT_EQ(hud->joystickFill, joystick->GetComponent<Fill>());
    EXPECT_EQ(world().ContentErrorCount(), 0u);
}

}  // namespace
}  // namespace enginetest
