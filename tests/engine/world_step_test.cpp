// Frame stepping: phase callbacks changed while phases run, and bad frame times.
#include "tests/engine/engine_fixture.h"

#include <cmath>
#include <limits>
#include <memory>

namespace enginetest {
namespace {

using engine::FramePhase;
using engine::World;
using Strings = std::vector<std::string>;

class WorldStepTest : public EngineTest {
  protected:
    // A callback that notes its label; its captured string is on the heap, so that a freed or
    // moved callable shows under the address sanitizer.
    int AddNoting(FramePhase phase, const std::string& label, int order = 0) {
        auto text = std::make_shared<std::string>(label);
        return world().AddPhaseCallback(
            phase, [text](World&) { Calls().push_back(*text); }, order);
    }
};

TEST_F(WorldStepTest, CallbackMayRemoveItselfAndOthersDuringItsPhase) {
    int self = 0;
    int later = 0;
    auto text = std::make_shared<std::string>("self");
    self = world().AddPhaseCallback(FramePhase::Animation, [&, text](World& w) {
        w.RemovePhaseCallback(self);
        w.RemovePhaseCallback(later);
        Calls().push_back(*text);  // the callable is still alive after removing itself
    });
    later = AddNoting(FramePhase::Animation, "later", 1);
    AddNoting(FramePhase::Animation, "stays", 2);
    Frames(1);
    EXPECT_EQ(TakeCalls(), (Strings{"self", "stays"}));  // "later" never ran
    Frames(1);
    EXPECT_EQ(TakeCalls(), (Strings{"stays"}));
}

TEST_F(WorldStepTest, CallbackAddedDuringItsPhaseRunsFromTheNextRun) {
    int adds = 0;
    world().AddPhaseCallback(FramePhase::Input, [&](World& w) {
        Calls().push_back("adder");
        // Enough additions to make the list grow while the adder runs.
        if (adds++ == 0) {
            for (int i = 0; i < 16; ++i) AddNoting(FramePhase::Input, "new", -1);
            AddNoting(FramePhase::Render, "render");  // a later phase: this very frame
            const int gone = AddNoting(FramePhase::Input, "gone");
            w.RemovePhaseCallback(gone);  // removed before it ever joined
        }
    });
    Frames(1);
    EXPECT_EQ(TakeCalls(), (Strings{"adder", "render"}));
    Frames(1);
    Strings expected(16, "new");
    expected.push_back("adder");
    expected.push_back("render");
    EXPECT_EQ(TakeCalls(), expected);
}

TEST_F(WorldStepTest, BadFrameTimesLeaveTheClockFinite) {
    const float bad[] = {std::numeric_limits<float>::quiet_NaN(),
                         std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity(), -0.5f};
    for (float dt : bad) {
        SCOPED_TRACE(dt);
        const double before = world().GetClock().time;
        world().Step(dt);
        const engine::Clock& c = world().GetClock();
        EXPECT_EQ(c.deltaTime, 0.0f);
        EXPECT_EQ(c.unscaledDeltaTime, 0.0f);
        EXPECT_EQ(c.time, before);
    }
    engine::Time::SetTimeScale(std::numeric_limits<float>::infinity());
    engine::Time::SetFixedDeltaTime(std::numeric_limits<float>::infinity());
    Frames(3);
    const engine::Clock& c = world().GetClock();
    EXPECT_TRUE(std::isfinite(c.time) && std::isfinite(c.unscaledTime) &&
                std::isfinite(c.fixedTime));
    EXPECT_NEAR(c.unscaledTime, 3.0 / 60.0, 1e-6);
    EXPECT_EQ(c.frameCount, 7u);  // rejected frame times still count as frames
}

}  // namespace
}  // namespace enginetest
