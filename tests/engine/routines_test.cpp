// Timed routines: waits, time scale, deactivation, nesting.
#include "tests/engine/engine_fixture.h"

namespace enginetest {
namespace {

using engine::Component;
using engine::Routine;
using engine::SceneObject;
using Strings = std::vector<std::string>;

// Notes its destruction, to show that a stopped routine's locals are freed.
struct Guard {
    std::string name;
    // Runs when the coroutine's frame goes, whether the body ended or was stopped. "waits freed"
    // after "waits end" is a normal finish; without "waits end" the routine was cut short.
    ~Guard() { Calls().push_back(name + " freed"); }
};

class Runner : public Component {
  public:
    Routine Waits(float seconds) {
        Guard guard{"waits"};
        Calls().push_back("waits begin");
        co_await engine::Wait(seconds);
        Calls().push_back("waits end");
    }
    Routine Frames(int n) {
        for (int i = 0; i < n; ++i) {
            co_await engine::NextFrame();
            // Logs the engine's frame number after waking, not the loop index, so the text depends
            // on how many frames ran before the routine started.
            Calls().push_back("frame " + std::to_string(engine::Time::FrameCount()));
        }
    }
    Routine EndOfFrame() {
        co_await engine::EndOfFrame();
        Calls().push_back("end of frame");
    }
    // Takes a pointer so that the test can flip the flag while the routine waits. The flag must
    // outlive the wait.
    Routine Until(const bool* flag) {
        co_await engine::WaitUntil([flag] { return *flag; });
        Calls().push_back("until");
    }
    Routine Child() {
        co_await engine::Wait(0.1f);
        Calls().push_back("child done");
    }
    Routine Parent() {
        Calls().push_back("parent begin");
        co_await Child();
        Calls().push_back("parent after child");
        co_await Instant();  // a child that ends at once does not suspend the parent
        Calls().push_back("parent end");
    }
    Routine Instant() {
        Calls().push_back("instant");
        co_return;
    }
    // Waits for a routine that was started on its own, whereas Parent awaits a child that it
    // creates itself.
    Routine AwaitId(engine::RoutineId id) {
        co_await id;
        Calls().push_back("awaited id");
    }
    void Update() override { Calls().push_back("Update"); }
    void LateUpdate() override { Calls().push_back("LateUpdate"); }
};

// The calls so far without the Update and LateUpdate hooks, then cleared.
Strings TakeRoutineCalls() {
    Strings calls = TakeCalls();
    // "LateUpdate" contains "Update", so one search drops both hooks.
    std::erase_if(calls,
                  [](const std::string& c) { return c.find("Update") != std::string::npos; });
    return calls;
}

class RoutinesTest : public EngineTest {
  protected:
    Runner* MakeRunner() { return (object_ = world().CreateObject("R"))->AddComponent<Runner>(); }
    SceneObject* object_ = nullptr;
};

TEST_F(RoutinesTest, WaitSecondsRunsOnScaledTime) {
    Runner* r = MakeRunner();
    r->StartRoutine(r->Waits(0.5f));
    EXPECT_EQ(TakeCalls(), (Strings{"waits begin"}));  // runs at once up to its first wait
    // A frame is 1/60 s, so 0.5 s takes 30 frames: after 29 the routine still waits, and the next
    // one wakes it.
    Frames(29);
    EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "waits end"), 0);
    Frames(1);
    EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "waits end"), 1);
}

TEST_F(RoutinesTest, TimeScaleZeroFreezesWaitsButNotFrames) {
    Runner* r = MakeRunner();
    r->StartRoutine(r->Waits(0.1f));
    // Set after the wait has begun, so a wait already running must freeze too.
    engine::Time::SetTimeScale(0);
    r->StartRoutine(r->Frames(2));
    Frames(120);
    EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "waits end"), 0);
    // NextFrame counts frames, not seconds, so the second one passes although scaled time stands
    // still.
    EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "frame 2"), 1);
    engine::Time::SetTimeScale(1);
    // 0.1 s is 6 frames. None of the 120 frozen frames counted towards it, so all six are still
    // needed.
    Frames(6);
    EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "waits end"), 1);
}

TEST_F(RoutinesTest, DeactivatingTheObjectEndsItsRoutines) {
    Runner* r = MakeRunner();
    engine::RoutineId id = r->StartRoutine(r->Waits(1.0f));
    Frames(10);
    TakeCalls();
    object_->SetActive(false);
    EXPECT_EQ(TakeCalls(), (Strings{"waits freed"}));  // its locals go with it
    // Activating the object again does not bring the routine back, even after 120 frames, twice
    // its wait.
    object_->SetActive(true);
    Frames(120);
    EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "waits end"), 0);
    r->StartRoutine(r->Waits(1.0f));
    TakeCalls();
    world().Destroy(object_);
    Frames(1);
    // Searches the list instead of comparing it whole, so other calls logged since do not matter.
    EXPECT_NE(std::find(Calls().begin(), Calls().end(), "waits freed"), Calls().end());
    (void)id;
}

TEST_F(RoutinesTest, DisablingTheComponentKeepsItsRoutines) {
    Runner* r = MakeRunner();
    r->StartRoutine(r->Waits(0.1f));
    // Disabling the component, unlike deactivating its object, leaves the routine running to its
    // normal end.
    r->SetEnabled(false);
    Frames(6);
    EXPECT_EQ(TakeRoutineCalls(), (Strings{"waits begin", "waits end", "waits freed"}));
}

TEST_F(RoutinesTest, RoutinesOnInactiveObjectsDoNotStart) {
    Runner* r = MakeRunner();
    object_->SetActive(false);
    engine::LogCapture log;
    // Calling Waits only creates the coroutine; StartRoutine would run its first part. Here that
    // is refused with a false id, so neither "waits begin" nor the guard's "waits freed" is
    // logged.
    EXPECT_FALSE(r->StartRoutine(r->Waits(0.1f)));
    EXPECT_TRUE(log.Contains("not started"));
    EXPECT_TRUE(TakeCalls().empty());  // its body never ran
}

TEST_F(RoutinesTest, FramePhasesComeInTheirPlace) {
    Runner* r = MakeRunner();
    // Uses up frame 1, so that the frame under test is number 2 and the list holds nothing from
    // before.
    Frames(1);
    TakeCalls();
    r->StartRoutine(r->Frames(1));
    r->StartRoutine(r->EndOfFrame());
    Frames(1);
    EXPECT_EQ(TakeCalls(), (Strings{"Update", "frame 2", "LateUpdate", "end of frame"}));
}

TEST_F(RoutinesTest, WaitUntilAndAwaitingOtherRoutines) {
    Runner* r = MakeRunner();
    bool flag = false;
    r->StartRoutine(r->Until(&flag));
    r->StartRoutine(r->Parent());
    engine::RoutineId waits = r->StartRoutine(r->Waits(0.2f));
    r->StartRoutine(r->AwaitId(waits));
    // 3 frames are 0.05 s, less than the child's 0.1 s and the other wait's 0.2 s, and the flag is
    // still false.
    Frames(3);
    EXPECT_EQ(TakeRoutineCalls(), (Strings{"parent begin", "waits begin"}));
    flag = true;
    Frames(12);  // 0.25 s
    // Over all 15 frames the flag is seen first, the child ends at frame 6 and the wait at frame
    // 12. The awaited routine's locals are freed before the routine waiting on its id goes on.
    EXPECT_EQ(TakeRoutineCalls(),
              (Strings{"until", "child done", "parent after child", "instant", "parent end",
                       "waits end", "waits freed", "awaited id"}));
}

TEST_F(RoutinesTest, StoppingARoutineEndsItAndTheChildItWaitsFor) {
    Runner* r = MakeRunner();
    engine::RoutineId parent = r->StartRoutine(r->Parent());
    engine::RoutineId waits = r->StartRoutine(r->Waits(0.05f));
    r->StopRoutine(parent);
    r->StopRoutine(waits);
    Frames(30);
    // Both waits would have ended within the 30 frames, so the missing "child done" shows that the
    // child stopped along with its parent.
    EXPECT_EQ(TakeRoutineCalls(), (Strings{"parent begin", "waits begin", "waits freed"}));
}

TEST_F(RoutinesTest, ARoutineMayDeactivateItsOwnObject) {
    class SelfStopper : public Component {
      public:
        Routine Run() {
            Guard guard{"self"};
            co_await engine::NextFrame();
            // The routine is running at this moment, so its frame cannot go yet. It is freed once
            // it reaches the next wait, and the guard logs after "after SetActive".
            Object().SetActive(false);
            Calls().push_back("after SetActive");  // runs on until its next wait
            co_await engine::NextFrame();
            Calls().push_back("never");
        }
    };
    auto* s = world().CreateObject("S")->AddComponent<SelfStopper>();
    s->StartRoutine(s->Run());
    Frames(3);
    EXPECT_EQ(TakeCalls(), (Strings{"after SetActive", "self freed"}));
}

TEST_F(RoutinesTest, ConditionThatStopsItsRoutineDoesNotWakeTheNextInItsSlot) {
    class Swapper : public Component {
      public:
        engine::RoutineId first;
        bool neverHolds = false;
        Routine First() {
            bool checkedOnce = false;  // the first check is at the await, while it runs
            co_await engine::WaitUntil([this, checkedOnce]() mutable {
                // exchange hands back the old value, so the first check returns false and later
                // ones go on to the swap. The lambda is mutable because it changes its own copy of
                // the flag.
                if (!std::exchange(checkedOnce, true)) return false;
                StopRoutine(first);
                StartRoutine(Second());  // takes the slot that First leaves
                // Says "wake" for a routine that has just been stopped. Neither First nor the new
                // routine in its slot may be resumed by this answer.
                return true;
            });
            Calls().push_back("first woke");
        }
        Routine Second() {
            co_await engine::WaitUntil([this] { return neverHolds; });
            Calls().push_back("second woke");
        }
    };
    auto* s = world().CreateObject("S")->AddComponent<Swapper>();
    // The first check happens inside StartRoutine, before the id is stored here. Swapping that
    // early would call StopRoutine with an unset id.
    s->first = s->StartRoutine(s->First());
    Frames(3);
    EXPECT_TRUE(TakeCalls().empty());
    // Proves that Second was really started and still waits on its own condition, and that "first
    // woke" never comes.
    s->neverHolds = true;
    Frames(1);
    EXPECT_EQ(TakeCalls(), (Strings{"second woke"}));
}

}  // namespace
}  // namespace enginetest
