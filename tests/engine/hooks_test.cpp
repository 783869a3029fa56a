// Lifecycle hooks: their order, scene loads, and changes made while a frame runs.
#include "tests/engine/engine_fixture.h"

namespace enginetest {
namespace {

using engine::Component;
using engine::SceneObject;

// Tests that build small object trees from components which note their hook calls in the shared
// Calls() list, then compare that list with an exact sequence. Meddler and Switcher change other
// objects from inside a hook, to show when such changes take effect. TakeCalls returns and empties
// the list, so where it stands decides which calls a check covers; after set-up it drops the
// creation hooks. Frames last 1/60 s and the fixed step is 0.02 s, so a world's first frame runs
// no FixedUpdate and its second runs one.
class Recorder : public Component {
  public:
    // Awake and OnEnable run inside AddComponent on an active object, before the caller can set
    // this, so those two entries read "?". A label from scene data is in place in time.
    std::string label = "?";
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationQuit() override { Note("OnApplicationQuit"); }
    void Note(const char* hook) { Calls().push_back(label + "." + hook); }
    static void Describe(engine::TypeBuilder<Recorder>& t) { t.Field("label", &Recorder::label); }
};

// Only the creation hooks: it must not sit on any per-frame list.
class AwakeOnly : public Component {
  public:
    void Awake() override { Calls().push_back("AwakeOnly.Awake"); }
};

// Does things to other objects in its Update, once.
class Meddler : public Component {
  public:
    // Set by the test after its warm-up frame, so the changes happen in the middle of a known
    // Update pass.
    std::function<void()> onUpdate;
    void Update() override {
        Calls().push_back("Meddler.Update");
        // The action is moved out of the member before it is called, so it runs once and later
        // frames find the member empty.
        if (onUpdate) std::exchange(onUpdate, nullptr)();
    }
};

// On an active object the two creation hooks are already noted as "?" when this returns. Tests
// that care only about later calls clear the list afterwards.
Recorder* AddRecorder(SceneObject& o, const std::string& label) {
    auto* r = o.AddComponent<Recorder>();
    r->label = label;
    return r;
}

using Strings = std::vector<std::string>;

class HooksTest : public EngineTest {};

TEST_F(HooksTest, OneComponentRunsItsHooksInOrder) {
    SceneObject* o = world().CreateObject("A");
    Recorder* a = o->AddComponent<Recorder>();
    EXPECT_EQ(TakeCalls(), (Strings{"?.Awake", "?.OnEnable"}));  // label is set after Awake
    a->label = "A";
    Frames(1);  // 1/60 s: not yet a fixed step of 0.02 s
    EXPECT_EQ(TakeCalls(), (Strings{"A.Start", "A.Update", "A.LateUpdate"}));
    // Two frames add up to 0.0333 s, which holds one step of 0.02 s and leaves 0.0133 s. The third
    // frame brings that to 0.03 s, so it runs one step as well.
    Frames(1);
    EXPECT_EQ(TakeCalls(), (Strings{"A.FixedUpdate", "A.Update", "A.LateUpdate"}));
    world().Destroy(o);
    EXPECT_TRUE(TakeCalls().empty());  // deferred to the end of the frame
    Frames(1);
    EXPECT_EQ(TakeCalls(),
              (Strings{"A.FixedUpdate", "A.Update", "A.LateUpdate", "A.OnDisable", "A.OnDestroy"}));
}

TEST_F(HooksTest, OnlyTypesOverridingAFrameHookAreOnItsList) {
    // The mask covers the per-frame hooks only. Awake leaves it at 0, and the enable, disable,
    // destroy and quit hooks of Recorder add no bits to its three.
    EXPECT_EQ(engine::TypeOf<AwakeOnly>().HookMask(), 0u);
    EXPECT_EQ(engine::TypeOf<Recorder>().HookMask(),
              engine::kHookUpdate | engine::kHookLateUpdate | engine::kHookFixedUpdate);
    EXPECT_EQ(engine::TypeOf<Meddler>().HookMask(), engine::kHookUpdate);
}

TEST_F(HooksTest, NewSceneRunsEveryCreationHookBeforeAnyStart) {
    engine::Registry::Global().Register<Recorder>("Test.Recorder");
    WriteAsset("scenes/Two.json", R"({"objects": [
        {"name": "A", "components": [{"type": "Test.Recorder", "fields": {"label": "A"}}]},
        {"name": "B", "components": [{"type": "Test.Recorder", "fields": {"label": "B"}}],
         "children": [{"name": "C", "active": false,
                       "components": [{"type": "Test.Recorder", "fields": {"label": "C"}}]}]}
    ]})");
    world().LoadSceneNow("Two");
    // Awake and OnEnable run as a pair for each component, not all Awakes first. C is inactive, so
    // it is absent here and from the following frame.
    EXPECT_EQ(TakeCalls(), (Strings{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable"}));
    Frames(1);
    EXPECT_EQ(TakeCalls(), (Strings{"A.Start", "B.Start", "A.Update", "B.Update", "A.LateUpdate",
                                    "B.LateUpdate"}));
    world().Find("B")->FindChild("C")->SetActive(true);  // first activation wakes it
    EXPECT_EQ(TakeCalls(), (Strings{"C.Awake", "C.OnEnable"}));
}

TEST_F(HooksTest, ChangesDuringUpdateTakeEffectSafely) {
    SceneObject* meddlerObject = world().CreateObject("M");
    auto* meddler = meddlerObject->AddComponent<Meddler>();
    SceneObject* toDisable = world().CreateObject("D");
    Recorder* d = AddRecorder(*toDisable, "D");
    SceneObject* toDestroy = world().CreateObject("X");
    AddRecorder(*toDestroy, "X");
    SceneObject* toEnable = world().CreateObject("E");
    Recorder* e = AddRecorder(*toEnable, "E");
    // E is switched off before any frame has run, so its Start is still owed when the meddler
    // enables it later.
    e->SetEnabled(false);
    // This frame gives M, D and X their Start and leaves 1/60 s towards the next fixed step, which
    // is why the frame under test opens with FixedUpdate calls.
    Frames(1);
    TakeCalls();

    engine::Handle<SceneObject> destroyed(toDestroy);
    meddler->onUpdate = [&] {
        d->SetEnabled(false);              // later on the list: no Update this frame
        world().Destroy(toDestroy);        // still updates this frame, goes at its end
        e->SetEnabled(true);               // starts next frame
        AddRecorder(*meddlerObject, "N");  // created now, starts next frame
    };
    Frames(1);
    // (The labels of E and N are set after their Awake, so N's creation shows as "?".)
    EXPECT_EQ(TakeCalls(), (Strings{"D.FixedUpdate", "X.FixedUpdate", "Meddler.Update",
                                    "D.OnDisable", "E.OnEnable", "?.Awake", "?.OnEnable",
                                    "X.Update", "X.LateUpdate", "X.OnDisable", "X.OnDestroy"}));
    EXPECT_FALSE(destroyed);
    Frames(1);
    // The owed Starts run ahead of the fixed step, so E and N take part in every phase of this
    // frame. The meddler stays first because it joined the list first.
    EXPECT_EQ(TakeCalls(),
              (Strings{"E.Start", "N.Start", "E.FixedUpdate", "N.FixedUpdate", "Meddler.Update",
                       "E.Update", "N.Update", "E.LateUpdate", "N.LateUpdate"}));
}

// Switches another object on or off from its own OnEnable and OnDisable (once it has one).
class Switcher : public Component {
  public:
    // Still null when AddComponent triggers the first OnEnable, so that call switches nothing.
    SceneObject* other = nullptr;
    void OnEnable() override {
        Calls().push_back("S.OnEnable");
        if (other) other->SetActive(true);
    }
    void OnDisable() override {
        Calls().push_back("S.OnDisable");
        if (other) other->SetActive(false);
    }
};

TEST_F(HooksTest, ActivityChangedFromAHookLeavesTheRestOfTheTreeToFinish) {
    SceneObject* parent = world().CreateObject("P");
    SceneObject* first = world().CreateObject("S");
    // S comes before B under P, and O stands outside the tree. The walk over P's children
    // therefore meets a change to an unrelated object before it reaches B.
    first->Transform().SetParent(&parent->Transform());
    SceneObject* second = world().CreateObject("B");
    second->Transform().SetParent(&parent->Transform());
    AddRecorder(*second, "B");
    SceneObject* other = world().CreateObject("O");
    AddRecorder(*other, "O");
    first->AddComponent<Switcher>()->other = other;
    TakeCalls();

    parent->SetActive(false);
    // O appears between S and B: the nested change finishes at once, inside the hook, and the walk
    // then carries on with the next child.
    EXPECT_EQ(TakeCalls(), (Strings{"S.OnDisable", "O.OnDisable", "B.OnDisable"}));
    parent->SetActive(true);
    EXPECT_EQ(TakeCalls(), (Strings{"S.OnEnable", "O.OnEnable", "B.OnEnable"}));
    // Checks the state as well as the calls, since a walk cut short could leave B marked inactive
    // under an active parent.
    EXPECT_TRUE(second->ActiveInHierarchy());
    EXPECT_TRUE(other->ActiveInHierarchy());
}

TEST_F(HooksTest, InactiveObjectsWaitForActivationAndDestroyWithoutHooks) {
    SceneObject* parent = world().CreateObject("P");
    parent->SetActive(false);
    SceneObject* child = world().CreateObject("C");
    child->Transform().SetParent(&parent->Transform());
    AddRecorder(*child, "C");
    // The child's own flag is still on. It is the inactive parent that keeps it from waking, as
    // the two checks below show.
    EXPECT_TRUE(TakeCalls().empty());  // never active: not even Awake
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->ActiveSelf());
    world().Destroy(parent);
    Frames(1);
    EXPECT_TRUE(TakeCalls().empty());  // OnDestroy only for components that woke
    // The child is destroyed together with its parent, even though neither of them produced a hook
    // call.
    EXPECT_EQ(world().LiveObjectCount(), 0u);
}

TEST_F(HooksTest, HandlesTurnFalseWhenTheTargetGoesAndDelayedDestroyWaits) {
    SceneObject* o = world().CreateObject("A");
    Recorder* r = AddRecorder(*o, "A");
    engine::Handle<SceneObject> object(o);
    engine::Handle<Recorder> component(r);
    // One handle for each kind of target: the object, a component and the transform. All three
    // must turn false in the same frame.
    engine::Handle<engine::Transform> transform(&o->Transform());
    // The delay is counted in stepped time: 29 frames make 0.483 s and the 30th reaches 0.5 s.
    world().Destroy(o, 0.5f);
    Frames(29);  // 0.483 s
    EXPECT_TRUE(object && component && transform);
    EXPECT_EQ(component->label, "A");
    Frames(1);  // 0.5 s
    EXPECT_FALSE(object);
    EXPECT_FALSE(component);
    EXPECT_FALSE(transform);
    EXPECT_EQ(object.Get(), nullptr);
}

TEST_F(HooksTest, HooksWhileObjectsGoSeeTheEarlierOnesGone) {
    struct Watcher : Component {
        // A handle and a raw pointer to the same object. They show that the handle turns false as
        // soon as the object goes, while its memory can still be read in that frame.
        engine::Handle<SceneObject> other;
        SceneObject* raw = nullptr;
        Component* rawComponent = nullptr;
        void OnDestroy() override {
            // The watcher on A has no raw pointer and stops here, so the expected entries all come
            // from the one on B.
            if (!raw) return;
            Calls().push_back(other ? "handle true" : "handle false");
            Calls().push_back(raw->Name());  // a destroyed object's memory lasts the frame
            Calls().push_back(rawComponent->IsDestroyPending() ? "component going" : "?");
            Calls().push_back(GetWorld().Find("A") ? "found" : "not found");
            // Creating objects is allowed during destruction. The refused move leaves "Late" as a
            // root that outlives the frame, whereas the copy placed below B is destroyed with B.
            SceneObject* late = GetWorld().CreateObject("Late");
            late->Transform().SetParent(&Object().Transform());    // refused: this one goes
            GetWorld().Instantiate(*late, &Object().Transform());  // a copy below it goes along
        }
    };
    SceneObject* a = world().CreateObject("A");
    a->AddComponent<Watcher>();
    auto* b = world().CreateObject("B")->AddComponent<Watcher>();
    b->raw = a;
    b->other = a;
    b->rawComponent = AddRecorder(b->Object(), "R");
    TakeCalls();
    // The order of these three calls is the order in which the targets go. R and A must come
    // before B, so that B's OnDestroy sees both of them gone.
    world().Destroy(b->rawComponent);
    world().Destroy(a);
    world().Destroy(&b->Object());
    engine::LogCapture log;
    Frames(1);
    EXPECT_EQ(TakeCalls(), (Strings{"R.OnDisable", "R.OnDestroy", "handle false", "A",
                                    "component going", "not found"}));
    EXPECT_TRUE(log.Contains("\"Late\" cannot move under \"B\""));
    EXPECT_NE(world().Find("Late"), nullptr);
    // Only "Late" remains. A count of 2 would mean that the copy made below B had escaped.
    EXPECT_EQ(world().LiveObjectCount(), 1u);
    EXPECT_EQ(world().Roots().size(), 1u);
}

TEST_F(HooksTest, DestroyingOneComponentKeepsTheObject) {
    SceneObject* o = world().CreateObject("A");
    Recorder* a = AddRecorder(*o, "A");
    AddRecorder(*o, "B");
    TakeCalls();
    world().Destroy(a);  // before its first frame: it never starts
    Frames(1);
    // A gets OnDisable and OnDestroy because it woke when it was added, but no Start or Update. A
    // component that had already started would still run its last frame.
    EXPECT_EQ(TakeCalls(),
              (Strings{"B.Start", "B.Update", "B.LateUpdate", "A.OnDisable", "A.OnDestroy"}));
    EXPECT_EQ(o->ComponentCount(), 1u);
    EXPECT_EQ(o->GetComponent<Recorder>()->label, "B");
}

TEST_F(HooksTest, ObjectDestroyedBeforeItsFirstFrameStartsNothingBelowIt) {
    SceneObject* parent = world().CreateObject("P");
    SceneObject* child = world().CreateObject("C");
    child->Transform().SetParent(&parent->Transform());
    Recorder* p = AddRecorder(*parent, "P");
    Recorder* c = AddRecorder(*child, "C");
    TakeCalls();
    // Only the parent is marked, yet the child's component already reports that it is going,
    // before any frame has run.
    world().Destroy(parent);  // as a second copy of a singleton does in its Awake
    EXPECT_TRUE(p->IsDestroyPending());
    EXPECT_TRUE(c->IsDestroyPending()) << "its object's ancestor is going";
    Frames(1);
    // Both OnDisable calls come before the first OnDestroy, so no component is destroyed while
    // another in the same tree is still enabled.
    EXPECT_EQ(TakeCalls(), (Strings{"P.OnDisable", "C.OnDisable", "P.OnDestroy", "C.OnDestroy"}));
}

TEST_F(HooksTest, ShutdownRunsQuitHooksThenDestroysEverything) {
    AddRecorder(*world().CreateObject("A"), "A");
    Frames(1);
    TakeCalls();
    // Acts at once, without a frame: the quit hook runs while the object is still alive, then the
    // usual disable and destroy pair follows.
    world().Shutdown();
    EXPECT_EQ(TakeCalls(), (Strings{"A.OnApplicationQuit", "A.OnDisable", "A.OnDestroy"}));
    EXPECT_EQ(world().LiveObjectCount(), 0u);
}

// Types with an update order: their frame hooks run by order, not by when they joined.
class LateRecorder : public Recorder {
  public:
    // Lower orders run first. Recorder sets no order of its own and runs after -5 and before 100.
    static void Describe(engine::TypeBuilder<LateRecorder>& t) { t.UpdateOrder(100); }
};
class EarlyRecorder : public Recorder {
  public:
    // A negative order places this type ahead of those that set none.
    static void Describe(engine::TypeBuilder<EarlyRecorder>& t) { t.UpdateOrder(-5); }
};

TEST_F(HooksTest, UpdateOrderRunsLowerFirstAndTiesInEnableOrder) {
    SceneObject* o = world().CreateObject("O");
    // The components are added as late, a, early, b but run as early, a, b, late. Only a and b,
    // which tie, keep the order in which they were added.
    o->AddComponent<LateRecorder>()->label = "late";
    AddRecorder(*o, "a");
    o->AddComponent<EarlyRecorder>()->label = "early";
    AddRecorder(*o, "b");
    // This frame takes care of the Starts and has no fixed step. The next one shows all three
    // frame hooks sorted the same way.
    Frames(1);
    TakeCalls();
    Frames(1);
    EXPECT_EQ(TakeCalls(),
              (Strings{"early.FixedUpdate", "a.FixedUpdate", "b.FixedUpdate", "late.FixedUpdate",
                       "early.Update", "a.Update", "b.Update", "late.Update", "early.LateUpdate",
                       "a.LateUpdate", "b.LateUpdate", "late.LateUpdate"}));
}

TEST_F(HooksTest, ComponentsJoiningTheRunningListByOrderWaitForTheNextFrame) {
    SceneObject* o = world().CreateObject("O");
    auto* meddler = o->AddComponent<Meddler>();
    Recorder* a = AddRecorder(*o, "a");
    Frames(1);
    TakeCalls();
    meddler->onUpdate = [&] {
        // Leaving and rejoining moves "a" to the end of the entries of its order. It has started
        // already, so no second Start appears in either frame.
        a->SetEnabled(false);
        a->SetEnabled(true);  // back on the list, behind the meddler now
        // Order -5 places this one ahead of the meddler that is running now, so inserting it must
        // not make the pass skip an entry or run one twice.
        o->AddComponent<EarlyRecorder>()->label = "early";
    };
    Frames(1);
    // Neither runs its Update in the pass under way; "early" starts next frame.
    EXPECT_EQ(TakeCalls(), (Strings{"a.FixedUpdate", "Meddler.Update", "a.OnDisable", "a.OnEnable",
                                    "?.Awake", "?.OnEnable", "a.LateUpdate"}));
    Frames(1);
    EXPECT_EQ(TakeCalls(),
              (Strings{"early.Start", "early.FixedUpdate", "a.FixedUpdate", "early.Update",
                       "Meddler.Update", "a.Update", "early.LateUpdate", "a.LateUpdate"}));
}

TEST_F(HooksTest, ExceptionInAHookIsLoggedAndTheFrameGoesOn) {
    // The local types are not registered under a name here, so the expected log text takes the
    // name from TypeOf instead of spelling it out.
    struct Thrower : Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    // A bad asset met by a hook is counted too (a start-up stops on it).
    struct BadAssetReader : Component {
        // The type of the exception makes the difference: a LoadError raises the content error
        // count, while the plain runtime error above is only logged.
        void Start() override { throw engine::LoadError("assets/X.json: at /a: expected int"); }
    };
    world().CreateObject("T")->AddComponent<Thrower>();
    world().CreateObject("R")->AddComponent<BadAssetReader>();
    AddRecorder(*world().CreateObject("A"), "A");
    engine::LogCapture log;
    Frames(1);
    EXPECT_TRUE(log.Contains("exception in " + engine::TypeOf<Thrower>().Name() +
                             ".Update on \"T\": boom"));
    // A was created last, so finding its Update shows that the earlier throws in Start and Update
    // did not end the frame.
    EXPECT_NE(std::find(Calls().begin(), Calls().end(), "A.Update"), Calls().end());
    // One and not two, because "boom" does not count.
    EXPECT_EQ(world().ContentErrorCount(), 1u);
    EXPECT_EQ(world().FirstContentError(), "assets/X.json: at /a: expected int");
}

}  // namespace
}  // namespace enginetest
