// The app's input service: focus changes reach the components' pause hooks, and injected input
// goes through the headless frame.
#include "app/frame_driver.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/engine.h"
#include "platform/input/input.hpp"

namespace {

class PauseRecorder : public engine::Component {
  public:
    std::vector<bool> seen;
    void OnApplicationPause(bool paused) override { seen.push_back(paused); }
    static void Describe(engine::TypeBuilder<PauseRecorder>&) {}
};

TEST(InputService, FocusChangesBecomePauseHooksAndHeadlessFramesStepInput) {
    engine::World world;
    engine::Input& input = app::AddInputService(world);
    EXPECT_EQ(world.GetService<engine::Input>(), &input);
    auto* recorder = world.CreateObject("Recorder")->AddComponent<PauseRecorder>();
    world.Step(1.0f / 60.0f);

    input.InjectFocus(false);
    input.InjectFocus(false);  // no second pause while already away
    input.InjectFocus(true);
    EXPECT_EQ(recorder->seen, (std::vector<bool>{true, false}));

    app::HeadlessDriver driver;
    float dt = 0;
    input.InjectAxis(engine::InputAxis::Horizontal, 1.0f);
    ASSERT_TRUE(driver.BeginFrame(world, dt));
    EXPECT_GT(input.GetAxis(engine::InputAxis::Horizontal), 0.0f) << "the axis moved this frame";
}

}  // namespace
