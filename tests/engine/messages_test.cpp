// Object messages by method name, and delayed calls.
#include "tests/engine/engine_fixture.h"

namespace enginetest {
namespace {

using engine::Component;
using engine::SceneObject;

// Tests that call component methods by name, either at once through SendMessage and
// SendMessageUpwards or later through Invoke and InvokeRepeating. A method can be reached because
// Describe lists it. Target has one handler for each kind of argument and Ticker counts its
// delayed calls; both write to the shared Calls() list, which the tests compare with the expected
// order. Delayed calls advance with the frames that a test runs, so their times are chosen as
// whole numbers of 1/60 s frames.
class Target : public Component {
  public:
    // Tells two targets on one object apart in the recorded calls.
    std::string who = "target";
    void BeAttack(int damage) { Calls().push_back(who + ".BeAttack " + std::to_string(damage)); }
    void Broken() { Calls().push_back(who + ".Broken"); }
    void BeHit(bool big) { Calls().push_back(who + ".BeHit " + (big ? "true" : "false")); }
    void Speed(float v) {
        // The cast keeps the text short: to_string on the float 2 would give "2.000000".
        Calls().push_back(who + ".Speed " + std::to_string(static_cast<int>(v)));
    }
    void Say(const std::string& text) { Calls().push_back(who + ".Say " + text); }
    void TriggerEnter(SceneObject* o) {
        // A null object is a valid value for this handler, so it is checked before the name is
        // read.
        Calls().push_back(who + ".TriggerEnter " + (o ? o->Name() : "null"));
    }
    static void Describe(engine::TypeBuilder<Target>& t) {
        // Senders use these strings, not the C++ names. Each handler has a different parameter
        // type, which is what the argument conversions are tested against.
        t.Method("BeAttack", &Target::BeAttack)
            .Method("Broken", &Target::Broken)
            .Method("BeHit", &Target::BeHit)
            .Method("Speed", &Target::Speed)
            .Method("Say", &Target::Say)
            .Method("TriggerEnter", &Target::TriggerEnter);
    }
};

class Bystander : public Component {};  // has no methods: ignores every message

class Ticker : public Component {
  public:
    // Counts over the component's whole life, so the numbering goes on from one delayed call to
    // the next: the first repeating tick in the cancel test is "Tick 2".
    int ticks = 0;
    void Tick() { Calls().push_back("Tick " + std::to_string(++ticks)); }
    static void Describe(engine::TypeBuilder<Ticker>& t) { t.Method("Tick", &Ticker::Tick); }
};

using Strings = std::vector<std::string>;

class MessagesTest : public EngineTest {
  protected:
    Target* AddTarget(SceneObject& o, const std::string& who) {
        auto* t = o.AddComponent<Target>();
        t->who = who;
        return t;
    }
};

TEST_F(MessagesTest, MessageReachesEveryComponentWithTheMethod) {
    SceneObject* o = world().CreateObject("Enemy");
    AddTarget(*o, "a");
    // Stands between the two targets, so a lookup that stopped at a component without the method
    // would never reach "b".
    o->AddComponent<Bystander>();
    AddTarget(*o, "b");
    SceneObject* other = world().CreateObject("Other");
    o->SendMessage("BeAttack", 25);
    o->SendMessage("BeAttack");   // an int handler reached without a value gets 0
    o->SendMessage("Broken", 3);  // a handler without a parameter ignores the value
    o->SendMessage("BeHit", true);
    o->SendMessage("Speed", 2);  // an int reaches a float handler
    o->SendMessage("Say", "hi");
    o->SendMessage("TriggerEnter", other);
    o->SendMessage("NoSuchMethod", 1);  // ignored
    // Each message reaches "a" and then "b" before the next one is sent, in the order the
    // components were added. The unknown name leaves no entry.
    EXPECT_EQ(TakeCalls(),
              (Strings{"a.BeAttack 25", "b.BeAttack 25", "a.BeAttack 0", "b.BeAttack 0", "a.Broken",
                       "b.Broken", "a.BeHit true", "b.BeHit true", "a.Speed 2", "b.Speed 2",
                       "a.Say hi", "b.Say hi", "a.TriggerEnter Other", "b.TriggerEnter Other"}));
}

TEST_F(MessagesTest, WrongArgumentTypeIsLoggedNotCalled) {
    SceneObject* o = world().CreateObject("Enemy");
    AddTarget(*o, "a");
    engine::LogCapture log;
    // Numbers convert between int and float, but text does not turn into an int. The handler is
    // skipped instead of being called with 0.
    o->SendMessage("BeAttack", "lots");
    EXPECT_TRUE(TakeCalls().empty());
    EXPECT_TRUE(log.Contains("the handler takes int, the message carries string"));
}

TEST_F(MessagesTest, UpwardsReachesAncestorsAndInactiveObjectsHearNothing) {
    SceneObject* root = world().CreateObject("Root");
    SceneObject* mid = world().CreateObject("Mid");
    SceneObject* leaf = world().CreateObject("Leaf");
    mid->Transform().SetParent(&root->Transform());
    leaf->Transform().SetParent(&mid->Transform());
    AddTarget(*root, "root");
    AddTarget(*mid, "mid");
    AddTarget(*leaf, "leaf");
    // Starts with the object itself and then climbs, so the leaf hears the message first and the
    // root last.
    leaf->SendMessageUpwards("BeAttack", 5);
    EXPECT_EQ(TakeCalls(), (Strings{"leaf.BeAttack 5", "mid.BeAttack 5", "root.BeAttack 5"}));
    leaf->SendMessage("BeAttack", 1);
    EXPECT_EQ(TakeCalls(), (Strings{"leaf.BeAttack 1"}));
    // Switching off the middle object makes the leaf inactive too. The direct message 2 is lost,
    // while the upward message 3 passes both silent objects and still reaches the root.
    mid->SetActive(false);
    leaf->SendMessage("BeAttack", 2);
    leaf->SendMessageUpwards("BeAttack", 3);
    EXPECT_EQ(TakeCalls(), (Strings{"root.BeAttack 3"}));
}

TEST_F(MessagesTest, DisabledComponentsStillGetMessages) {
    SceneObject* o = world().CreateObject("Enemy");
    // Disabling stops the frame hooks of a component but not its messages; an inactive object, as
    // in the test above, hears none.
    AddTarget(*o, "a")->SetEnabled(false);
    o->SendMessage("Broken");
    EXPECT_EQ(TakeCalls(), (Strings{"a.Broken"}));
}

TEST_F(MessagesTest, DelayedCallsRunAfterTheirTimeAndCancel) {
    Ticker* t = world().CreateObject("T")->AddComponent<Ticker>();
    // 0.1 s is six frames: after five (0.083 s) the call is still waiting, and the sixth runs it.
    t->Invoke("Tick", 0.1f);
    EXPECT_TRUE(t->IsInvoking("Tick"));
    Frames(5);  // 0.083 s
    EXPECT_TRUE(Calls().empty());
    Frames(1);  // 0.1 s
    EXPECT_EQ(TakeCalls(), (Strings{"Tick 1"}));
    // A single call leaves the queue once it has run. Without a name the question covers every
    // delayed call of the component.
    EXPECT_FALSE(t->IsInvoking());

    // The first tick comes after 0.5 s (30 frames) and the following ones every 0.25 s (15
    // frames).
    t->InvokeRepeating("Tick", 0.5f, 0.25f);
    Frames(30);  // 0.5 s
    EXPECT_EQ(TakeCalls(), (Strings{"Tick 2"}));
    Frames(15);  // 0.75 s
    EXPECT_EQ(TakeCalls(), (Strings{"Tick 3"}));
    t->CancelInvoke("Tick");
    EXPECT_FALSE(t->IsInvoking("Tick"));
    // A full second would have held four more ticks, so an empty list shows that the repeat is
    // really gone.
    Frames(60);
    EXPECT_TRUE(Calls().empty());
}

TEST_F(MessagesTest, DelayedCallsFreezeAtTimeScaleZeroAndEndWithTheirComponent) {
    SceneObject* o = world().CreateObject("T");
    Ticker* t = o->AddComponent<Ticker>();
    t->InvokeRepeating("Tick", 0.0f, 0.1f);
    Frames(1);
    EXPECT_EQ(TakeCalls(), (Strings{"Tick 1"}));
    // At scale 0 frames still run but add no time for delayed calls. Sixty of them would otherwise
    // hold about ten ticks.
    engine::Time::SetTimeScale(0);
    Frames(60);
    EXPECT_TRUE(Calls().empty());
    engine::Time::SetTimeScale(1);
    // Six frames are 0.1 s, one interval. Exactly one tick is due, so the frozen second is not
    // caught up afterwards.
    Frames(6);
    EXPECT_EQ(TakeCalls(), (Strings{"Tick 2"}));
    world().Destroy(o);
    Frames(60);
    EXPECT_TRUE(Calls().empty());
}

// A component pointer would reach the bool overload and arrive as `true`: it must not compile.
static_assert(!std::is_constructible_v<engine::MessageArg, Target*>);
// In C++ any object pointer converts to bool without a cast, so each of these must be ruled out
// explicitly.
static_assert(!std::is_constructible_v<engine::MessageArg, Component*>);
// A const object pointer cannot become a plain SceneObject*, which would leave bool as its only
// way in.
static_assert(!std::is_constructible_v<engine::MessageArg, const SceneObject*>);
static_assert(!std::is_constructible_v<engine::MessageArg, int*>);
// These forms must stay accepted, so that ruling out other pointers does not also shut out objects
// and text.
static_assert(std::is_constructible_v<engine::MessageArg, SceneObject*>);
static_assert(std::is_constructible_v<engine::MessageArg, const char*>);
static_assert(std::is_constructible_v<engine::MessageArg, char*>);
static_assert(std::is_constructible_v<engine::MessageArg, bool>);

TEST_F(MessagesTest, ThrowingHandlerIsLoggedAndTheOtherReceiversStillHear) {
    class Throwing : public Component {
      public:
        void BeAttack(int) { throw std::runtime_error("no armour"); }
        static void Describe(engine::TypeBuilder<Throwing>& t) {
            t.Method("BeAttack", &Throwing::BeAttack);
        }
    };
    SceneObject* o = world().CreateObject("Knight");
    AddTarget(*o, "first");
    // Placed between two working targets: "first" shows the normal call, and "last" shows that
    // delivery goes on after the throw.
    o->AddComponent<Throwing>();
    AddTarget(*o, "last");
    engine::LogCapture log;
    o->SendMessage("BeAttack", 3);
    EXPECT_EQ(TakeCalls(), (Strings{"first.BeAttack 3", "last.BeAttack 3"}));
    // Exactly one error, so the failure is logged once and not again for the other receivers.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("exception in " + engine::TypeOf<Throwing>().Name() +
                             ".BeAttack on \"Knight\": no armour"));
}

TEST_F(MessagesTest, InvokeOfAnUnknownMethodIsLogged) {
    Ticker* t = world().CreateObject("T")->AddComponent<Ticker>();
    engine::LogCapture log;
    // The name is checked when the call is requested. The log entry appears without a frame being
    // run, and nothing stays queued.
    t->Invoke("Tock", 0);
    EXPECT_TRUE(log.Contains("delayed call of Tock on \"T\": " + engine::TypeOf<Ticker>().Name() +
                             " has no callable method of that name"));
    EXPECT_FALSE(t->IsInvoking());
}

}  // namespace
}  // namespace enginetest
