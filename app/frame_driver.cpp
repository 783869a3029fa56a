/*
 * Chooses between the headless and the window driver, runs the headless frame with its fixed time
 * step, and connects the input service to the world's pause state.
 */
#include "app/frame_driver.h"

#include "app/window_driver.h"
#include "platform/engine/world.h"
#include "platform/input/input.hpp"

namespace app {
namespace {

constexpr float kFrameTime = 1.0f / 60.0f;

}  // namespace

bool HeadlessDriver::BeginFrame(engine::World& world, float& dt) {
    dt = kFrameTime;
    // No events arrive without a window; injected input still goes through the same frame.
    if (engine::Input* input = world.GetService<engine::Input>()) {
        input->BeginFrame();
        FeedInput(*input);
        input->Update(dt);
    }
    return true;
}

engine::Input& AddInputService(engine::World& world) {
    engine::Input& input = world.AddService(std::make_unique<engine::Input>());
    // The handler keeps a reference to the world, so the world must outlive every pause call.
    input.SetPauseHandler([&world](bool paused) { world.SetApplicationPaused(paused); });
    return input;
}

std::unique_ptr<FrameDriver> MakeFrameDriver(const AppOptions& options, engine::World& world) {
    // Null here means the headless options failed their check; no window is tried instead.
    if (options.headless)
        return CheckHeadlessOptions(options) ? std::make_unique<HeadlessDriver>() : nullptr;
    return MakeWindowDriver(options, world);
}

}  // namespace app
