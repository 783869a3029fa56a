#include "app/frame_driver.h"

#include "app/window_driver.h"
#include "platform/engine/world.h"

namespace app {
namespace {

constexpr float kFrameTime = 1.0f / 60.0f;

}  // namespace

bool HeadlessDriver::BeginFrame(engine::World&, float& dt) {
    dt = kFrameTime;
    return true;
}

std::unique_ptr<FrameDriver> MakeFrameDriver(const AppOptions& options, engine::World& world) {
    if (options.headless)
        return CheckHeadlessOptions(options) ? std::make_unique<HeadlessDriver>() : nullptr;
    return MakeWindowDriver(options, world);
}

}  // namespace app
