// Scenes and templates from JSON: loading, switching, persistence, copies and bad files.
#include "tests/engine/engine_fixture.h"

#include "platform/engine/scene_build.h"

namespace enginetest {
namespace {

using engine::Component;
using engine::Handle;
using engine::SceneObject;

// Has a field for each kind of reference a scene can hold: to an object, a component, a transform,
// a list of objects and a template. The default hp of 10 differs from the values in the JSON, so a
// field that was not read shows.
class Link : public Component {
  public:
    Handle<SceneObject> other;
    Handle<Link> peer;
    Handle<engine::Transform> anchor;
    std::vector<Handle<SceneObject>> list;
    engine::TemplateRef spawn;
    int hp = 10;
    static void Describe(engine::TypeBuilder<Link>& t) {
        t.Field("other", &Link::other)
            .Field("peer", &Link::peer)
            .Field("anchor", &Link::anchor)
            .Field("list", &Link::list)
            .Field("spawn", &Link::spawn)
            .Field("hp", &Link::hp);
    }
};

// A base that scenes cannot create.
class AbstractPart : public Component {
  public:
    // The pure virtual method means no instance can be made. The type can still be registered by
    // name, so a scene that uses it gets a different error from one that names an unknown type.
    virtual void Act() = 0;
};

class Keeper : public Component {
  public:
    // Marks the object as soon as it wakes, so it is already persistent when the next scene
    // replaces this one.
    void Awake() override { Object().MarkPersistent(); }
};

class ScenesTest : public EngineTest {
  protected:
    ScenesTest() {
        // GoogleTest builds a new fixture for each test, so the names are known before any scene
        // is read. They must match the "type" strings in the JSON and the names in the expected
        // errors.
        engine::Registry::Global().Register<Link>("Test.Link");
        engine::Registry::Global().Register<Keeper>("Test.Keeper");
        engine::Registry::Global().Register<AbstractPart>("Test.AbstractPart");
    }
};

TEST_F(ScenesTest, SceneSwitchKeepsPersistentObjects) {
    WriteAsset("scenes/First.json", R"({"objects": [
        {"name": "Manager", "components": [{"type": "Test.Keeper"}]},
        {"name": "Level1", "tag": "Ground", "layer": 7, "children": [{"name": "Tree"}]}
    ]})");
    WriteAsset("scenes/Second.json", R"({"objects": [{"name": "Level2"}]})");
    world().LoadSceneNow("First");
    EXPECT_EQ(world().SceneName(), "First");
    // Manager, Level1 and its child Tree: children count as well as roots.
    EXPECT_EQ(world().LiveObjectCount(), 3u);
    SceneObject* level1 = world().Find("Level1");
    ASSERT_NE(level1, nullptr);
    EXPECT_EQ(level1->Layer(), 7);
    EXPECT_EQ(world().FindWithTag("Ground"), level1);
    EXPECT_EQ(world().Find("Level1/Tree"), level1->FindChild("Tree"));
    // A handle, not a bare pointer, so that it can be tested after the switch whether the object
    // is still alive.
    Handle<SceneObject> manager(world().Find("Manager"));

    // Only asks for the switch. Until the frame ends the old objects can still be found, which the
    // next check shows.
    world().LoadScene("Second");  // at the end of the frame
    EXPECT_NE(world().Find("Level1"), nullptr);
    Frames(1);
    EXPECT_EQ(world().SceneName(), "Second");
    EXPECT_EQ(world().Find("Level1"), nullptr);
    EXPECT_NE(world().Find("Level2"), nullptr);
    EXPECT_TRUE(manager);
    // The persistent Manager and the new Level2; Level1 went together with its child.
    EXPECT_EQ(world().LiveObjectCount(), 2u);
}

TEST_F(ScenesTest, ImmediateLoadOrShutdownFromAHookWaitForTheEndOfTheFrame) {
    // Loading at once from inside Update would delete the caller while it runs.
    struct Switcher : Component {
        void Update() override {
            GetWorld().LoadSceneNow("Next");
            Calls().push_back("still here");
            // Shutdown is put off in the same way as the load, so Update returns normally on an
            // object that still exists.
            GetWorld().Shutdown();
        }
    };
    WriteAsset("scenes/Next.json", R"({"objects": [{"name": "Arrived"}]})");
    world().CreateObject("Caller")->AddComponent<Switcher>();
    engine::LogCapture log;
    Frames(1);
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"still here"}));
    // The load was carried out although a shutdown was asked for in the same frame; the shutdown
    // shows as a quit request.
    EXPECT_NE(world().Find("Arrived"), nullptr);
    EXPECT_EQ(world().Find("Caller"), nullptr);
    EXPECT_TRUE(world().QuitRequested());
    // One warning for each of the two calls that had to be put off.
    EXPECT_EQ(log.Count(engine::LogLevel::Warn), 2);
}

TEST_F(ScenesTest, AsyncLoadReportsProgressAndHoldsActivation) {
    std::string objects;
    // Puts a comma before every object but the first, which gives a valid JSON list of ten.
    for (int i = 0; i < 10; ++i) objects += std::string(i ? "," : "") + R"({"name": "O"})";
    WriteAsset("scenes/Big.json", R"({"objects": [)" + objects + "]}");
    world().CreateObject("Old");
    // A world of its own, limited to 3 objects a frame, so that loading ten objects spreads over
    // several steps and the progress can be watched.
    engine::World small(engine::WorldOptions{nullptr, true, 3});
    small.CreateObject("Old");
    std::shared_ptr<engine::AsyncLoad> load = small.LoadSceneAsync("Big");
    // Set before the first step, so the load cannot switch scenes before the test looks.
    load->SetAllowActivation(false);
    std::vector<float> progress;
    // Ten objects at 3 a frame need four steps. The remaining ones show that a finished load stays
    // held.
    for (int i = 0; i < 8; ++i) {
        small.Step(1.0f / 60);
        progress.push_back(load->Progress());
    }
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_GT(progress.front(), 0.0f);
    EXPECT_LT(progress[1], 0.9f);  // 3 objects a frame: not done after the first frames
    // Progress stops at 0.9 while activation is held. The last tenth comes only with the switch
    // itself, so a caller waiting for 1.0 while holding it would wait forever.
    EXPECT_FLOAT_EQ(progress.back(), 0.9f);
    EXPECT_FALSE(load->IsDone());
    EXPECT_NE(small.Find("Old"), nullptr);  // held: the old scene stays
    load->SetAllowActivation(true);
    small.Step(1.0f / 60);
    EXPECT_TRUE(load->IsDone());
    EXPECT_FLOAT_EQ(load->Progress(), 1.0f);
    EXPECT_EQ(small.Find("Old"), nullptr);
    // Just the ten loaded objects: the old one is gone as soon as activation is allowed and a step
    // has run.
    EXPECT_EQ(small.LiveObjectCount(), 10u);
    // Gives the fixture's world its place as the current one back after the second world was used.
    world().MakeCurrent();
}

TEST_F(ScenesTest, TemplateCopyReferencesPointInsideTheCopy) {
    // The ids are 1 for the parent, 2 for its Link, 3 for the child and 4 for the child's Link.
    // Objects and components share one set of numbers: "other" names object 3, "peer" component 4,
    // and "anchor" names object 3 but receives its transform.
    WriteAsset("templates/PreFabs/Pair.json", R"({"object": {
        "id": 1, "name": "Pair",
        "components": [{"type": "Test.Link", "id": 2,
                        "fields": {"other": 3, "peer": 4, "anchor": 3, "list": [1, 3], "hp": 7}}],
        "children": [{"id": 3, "name": "Child",
                      "components": [{"type": "Test.Link", "id": 4, "fields": {"peer": 2}}]}]
    }})");
    // glm::quat takes w first, so (1, 0, 0, 0) is no rotation.
    SceneObject* a = world().Instantiate("PreFabs/Pair", glm::vec3(1, 2, 3), glm::quat(1, 0, 0, 0));
    SceneObject* b =
        world().Instantiate("PreFabs/Pair", glm::vec3(-1, 0, 0), glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(a && b);
    // Checks two copies, since a reference that led into the other copy would go unnoticed with
    // only one.
    for (SceneObject* copy : {a, b}) {
        Link* top = copy->GetComponent<Link>();
        SceneObject* child = copy->FindChild("Child");
        Link* bottom = child->GetComponent<Link>();
        EXPECT_EQ(top->hp, 7);
        EXPECT_EQ(top->other.Get(), child);
        EXPECT_EQ(top->peer.Get(), bottom);
        EXPECT_EQ(top->anchor.Get(), &child->Transform());
        EXPECT_EQ(top->list[0].Get(), copy);
        EXPECT_EQ(top->list[1].Get(), child);
        EXPECT_EQ(bottom->peer.Get(), top);
    }
    EXPECT_EQ(a->Transform().Position(), glm::vec3(1, 2, 3));

    // A copy of a live object also points inside itself, and outside references stay.
    SceneObject* outside = world().CreateObject("Outside");
    // Becomes entry 2 of the list, after the two references that point inside the copy.
    a->GetComponent<Link>()->list.emplace_back(outside);
    SceneObject* c = world().Instantiate(*a, glm::vec3(0), glm::quat(1, 0, 0, 0));
    Link* ctop = c->GetComponent<Link>();
    EXPECT_EQ(ctop->other.Get(), c->FindChild("Child"));
    // Outside is not part of what is copied, so the clone's handle leads to the same object, while
    // references to the parent or child are turned to the clone's own.
    EXPECT_EQ(ctop->list[2].Get(), outside);
    // Three copies of two objects each, plus Outside. The template itself does not count as a live
    // object.
    EXPECT_EQ(world().LiveObjectCount(), 7u);
}

TEST_F(ScenesTest, SceneCanPlaceTemplateCopies) {
    // A template may name itself in a field (a box that spawns boxes).
    WriteAsset("templates/Box.json", R"({"object": {"name": "Box", "tag": "Car",
        "components": [{"type": "Test.Link", "fields": {"hp": 3, "spawn": "Box"}}]}})");
    // The first entry overrides the name and position, the second only the active flag. The third
    // uses no template itself but refers to one in a field.
    WriteAsset("scenes/Yard.json", R"({"objects": [
        {"template": "Box", "name": "Box1", "transform": {"position": [5, 0, 0]}},
        {"template": "Box", "active": false},
        {"components": [{"type": "Test.Link", "fields": {"spawn": "Box"}}]}
    ]})");
    world().LoadSceneNow("Yard");
    SceneObject* box1 = world().Find("Box1");
    ASSERT_NE(box1, nullptr);
    // The tag comes from the template, because the scene entry replaces only what it states.
    EXPECT_EQ(box1->Tag(), "Car");
    EXPECT_EQ(box1->GetComponent<Link>()->hp, 3);
    EXPECT_EQ(box1->Transform().Position(), glm::vec3(5, 0, 0));
    // The second box keeps the template's name, so it is reached by its place in the file.
    EXPECT_FALSE(world().Roots()[1]->ActiveSelf());
}

TEST_F(ScenesTest, StaticFlagIsAuthoredInheritedOnRequestAndCloned) {
    WriteAsset("templates/Block.json", R"({"object": {"name": "Block", "static": true,
        "children": [{"name": "Wall"}]}})");
    // "staticChildren" must reach the Wall that comes from the template as well as the Sign and
    // Lamp added by the scene, at whatever depth they sit. Plain leaves it out for contrast.
    WriteAsset("scenes/Town.json", R"({"objects": [
        {"template": "Block", "name": "Plain"},
        {"template": "Block", "name": "Baked", "staticChildren": true,
         "children": [{"name": "Sign", "children": [{"name": "Lamp"}]}]},
        {"name": "Car", "children": [{"name": "Wheel", "static": true}]}
    ]})");
    world().LoadSceneNow("Town");
    auto isStatic = [&](const char* path) { return world().Find(path)->IsStatic(); };
    EXPECT_TRUE(isStatic("Plain"));
    EXPECT_FALSE(isStatic("Plain/Wall"));  // a child keeps its own flag unless asked
    EXPECT_TRUE(isStatic("Baked/Wall"));
    EXPECT_TRUE(isStatic("Baked/Sign/Lamp"));
    // The flag does not travel upwards: a static wheel leaves its car movable.
    EXPECT_FALSE(isStatic("Car"));
    EXPECT_TRUE(isStatic("Car/Wheel"));

    SceneObject* copy = world().Instantiate(*world().Find("Baked"));
    EXPECT_TRUE(copy->IsStatic());
    EXPECT_TRUE(copy->FindChild("Sign/Lamp")->IsStatic());
    // The second argument passes the change on to the children. Without it only the copy itself
    // would change.
    copy->SetStatic(false, true);
    EXPECT_FALSE(copy->FindChild("Sign/Lamp")->IsStatic());
    // The clone has flags of its own, so clearing them leaves the original as it was.
    EXPECT_TRUE(isStatic("Baked/Sign/Lamp"));

    WriteAsset("scenes/Bad.json", R"({"objects": [{"static": "yes"}]})");
    engine::LogCapture quiet;
    EXPECT_THROW(world().LoadSceneNow("Bad"), engine::LoadError);
}

struct BadCase {
    // A std::string and not a literal, because the deeply nested cases are put together at run
    // time.
    std::string json;
    const char* message;  // what the error must contain
};

// An object holding `depth` levels of objects in "children".
std::string NestedScene(int depth) {
    std::string text = R"({"objects": [)";
    // Starts at 1 because the innermost "{}" is a level itself. Depth 1 gives {"objects": [{}]},
    // and depth 2 wraps that object in one "children" list.
    for (int i = 1; i < depth; ++i) text += R"({"children": [)";
    text += "{}";
    for (int i = 1; i < depth; ++i) text += "]}";
    return text + "]}";
}

TEST_F(ScenesTest, BadScenesFailWithFilePathAndExpectation) {
    // Two depth limits are tested. Each object level costs two JSON levels, so 257 objects make
    // 515, under the reader's 1000, and the limit of 256 objects refuses them. 5000 objects make
    // 10001 levels and fail on the JSON limit instead, as do the bare brackets.
    const BadCase cases[] = {
        {R"({"objects": [ {"name": 3} ]})",
         "assets/scenes/Bad.json: at /objects/0/name: expected string, got number 3"},
        {R"({"objects": [ {"components": [{"type": "Nope"}]} ]})",
         "at /objects/0/components/0/type: unknown component type \"Nope\""},
        {R"({"objects": [ {"components": [{"type": "Test.AbstractPart"}]} ]})",
         "at /objects/0/components/0/type: component type \"Test.AbstractPart\" cannot be created"},
        {R"({"objects": [ {"components": [{"type": "Test.Link", "fields": {"hq": 1}}]} ]})",
         "at /objects/0/components/0/fields: unknown field \"hq\" of Test.Link"},
        {R"({"objects": [ {"components": [{"type": "Test.Link", "fields": {"hp": "x"}}]} ]})",
         "at /objects/0/components/0/fields/hp: expected int, got string \"x\""},
        {R"({"objects": [ {"components": [{"type": "Test.Link", "fields": {"other": 9}}]} ]})",
         "at /objects/0/components/0/fields/other: no object or component has id 9"},
        {R"({"objects": [ {"id": 1}, {"components": [{"type": "Test.Link", "fields": {"peer": 1}}]} ]})",
         "at /objects/1/components/0/fields/peer: id 1 is object"},
        {R"({"objects": [ {"id": 1}, {"id": 1} ]})", "at /objects/1/id: id 1 is used twice"},
        {R"({"objects": [ {"transform": {"position": [1, 2]}} ]})",
         "at /objects/0/transform/position: expected vec3"},
        {R"({"objects": [ {"layer": 40} ]})", "at /objects/0/layer: expected layer 0..31"},
        {R"({"objects": [ {"colour": 1} ]})", "unknown key \"colour\" in an object"},
        {R"({"objects": [ {"template": "Missing"} ]})",
         "at /objects/0/template: template \"Missing\" cannot be used"},
        {R"({"objects": [ {"components": [{"type": "Test.Link", "fields": {"spawn": "Gone"}}]} ]})",
         "at /objects/0/components/0/fields/spawn: template \"Gone\" cannot be used: "
         "assets/templates/Gone.json: cannot be read"},
        {R"({"objects": [ )", "assets/scenes/Bad.json: at /objects/0: malformed JSON"},
        {R"({"things": []})", "unknown key \"things\" in a scene"},
        // Numbers beyond a double fail in the JSON reader, beyond a float in the field.
        {R"({"objects": [ {"transform": {"position": [1, 1e400, 0]}} ]})",
         "assets/scenes/Bad.json: at /objects/0/transform/position/1: malformed JSON"},
        {R"({"objects": [ {"components": [{"type": "Test.Link", "fields": {"hp": -1e999}}]} ]})",
         "at /objects/0/components/0/fields/hp: malformed JSON"},
        {R"({"objects": [ {"transform": {"scale": [1, 1e300, 1]}} ]})",
         "at /objects/0/transform/scale/1: expected number within the range of a float"},
        {NestedScene(int(engine::SceneBuild::kMaxObjectDepth) + 1),
         "assets/scenes/Bad.json: at /objects/0/children/0/children/0/"},
        {NestedScene(int(engine::SceneBuild::kMaxObjectDepth) + 1),
         "objects nest deeper than 256 levels"},
        {NestedScene(5000), "nesting deeper than 1000 levels"},
        {std::string(100000, '[') + std::string(100000, ']'), "nesting deeper than 1000 levels"},
    };
    for (const BadCase& c : cases) {
        // Every case overwrites the same file, so each load has to read it afresh. A scene text
        // kept from the case before would give the wrong error.
        WriteAsset("scenes/Bad.json", c.json);
        engine::LogCapture quiet;
        try {
            world().LoadSceneNow("Bad");
            // Cut to 200 characters, since some cases are tens of thousands long.
            ADD_FAILURE() << "no error for " << c.json.substr(0, 200);
        } catch (const engine::LoadError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << "got: " << std::string(e.what()).substr(0, 400) << "\nwanted: " << c.message;
        }
        // Some cases fail only at a later object, after earlier ones were read. Nothing of them
        // may stay in the world, which would otherwise also spoil the count for the next case.
        EXPECT_EQ(world().LiveObjectCount(), 0u)
            << "half-built objects left by " << c.json.substr(0, 200);
    }
    // The deepest allowed nesting still loads.
    WriteAsset("scenes/Deep.json", NestedScene(int(engine::SceneBuild::kMaxObjectDepth)));
    world().LoadSceneNow("Deep");
    // One object for each level, so the count equals the depth.
    EXPECT_EQ(world().LiveObjectCount(), engine::SceneBuild::kMaxObjectDepth);
    EXPECT_THROW(world().LoadSceneNow("../secrets"), engine::LoadError);
    EXPECT_THROW(world().LoadSceneNow("NoSuchScene"), engine::LoadError);
}

TEST_F(ScenesTest, BadTemplateAtRunTimeIsLoggedOnceAndGivesNothing) {
    WriteAsset("templates/Broken.json", R"({"object": {"components": [{"type": "Nope"}]}})");
    engine::LogCapture log;
    EXPECT_EQ(world().Instantiate("Broken"), nullptr);
    // The second try also gives nothing but adds no second error to the log, so a spawner that
    // repeats the call does not flood it.
    EXPECT_EQ(world().Instantiate("Broken"), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("assets/templates/Broken.json: at /object/components/0/type"));
    WriteAsset(
        "templates/Spawns.json",
        R"({"object": {"components": [{"type": "Test.Link", "fields": {"spawn": "Broken"}}]}})");
    // A template is refused as a whole when one of its fields names a broken template, even though
    // nothing has tried to spawn that one yet. The error gives the file and path of the field.
    EXPECT_EQ(world().Instantiate("Spawns"), nullptr);
    EXPECT_TRUE(log.Contains("assets/templates/Spawns.json: at /object/components/0/fields/spawn"));
    // A child that is a copy of its own template would never end, so this is refused. Naming
    // itself in a field, as Box does in another test, is allowed because no copy is made while
    // loading.
    WriteAsset("templates/Self.json", R"({"object": {"children": [{"template": "Self"}]}})");
    EXPECT_EQ(world().Instantiate("Self"), nullptr);
    EXPECT_TRUE(log.Contains("contains itself"));
}

TEST_F(ScenesTest, RuntimeSceneSwitchToABadSceneKeepsTheOldOne) {
    WriteAsset("scenes/Good.json", R"({"objects": [{"name": "Stay"}]})");
    WriteAsset("scenes/Bad.json", R"({"objects": [{"name": 1}]})");
    world().LoadSceneNow("Good");
    engine::LogCapture log;
    // Unlike LoadSceneNow, this does not throw for a bad file. The failure comes at the end of the
    // frame and goes to the log, and the current scene stays.
    world().LoadScene("Bad");
    Frames(1);
    EXPECT_TRUE(log.Contains("scene Bad not loaded"));
    EXPECT_NE(world().Find("Stay"), nullptr);
    std::shared_ptr<engine::AsyncLoad> load = world().LoadSceneAsync("Bad");
    Frames(3);
    // Done means that the load is over, not that it worked. A caller has to look at Error as well,
    // which is empty unless something failed.
    EXPECT_TRUE(load->IsDone());
    EXPECT_NE(load->Error(), "");
    EXPECT_NE(world().Find("Stay"), nullptr);
}

}  // namespace
}  // namespace enginetest
