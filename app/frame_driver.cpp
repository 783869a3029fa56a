#include "app/frame_driver.h"

#include "platform/engine/log.h"
#include "platform/engine/world.h"

#include <SDL.h>

namespace app {
namespace {

constexpr float kFrameTime = 1.0f / 60.0f;

// Real-time frames without a window, paced to 60 per second.
class RealTimeDriver : public FrameDriver {
  public:
    bool BeginFrame(engine::World&, float& dt) override {
        const uint64_t now = SDL_GetPerformanceCounter();
        dt = last_ ? static_cast<float>(now - last_) / static_cast<float>(frequency_) : kFrameTime;
        last_ = now;
        return true;
    }
    void EndFrame(engine::World&) override {
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - last_) /
                             static_cast<double>(frequency_);
        if (spent < kFrameTime) SDL_Delay(static_cast<uint32_t>((kFrameTime - spent) * 1000.0));
    }

  private:
    uint64_t frequency_ = SDL_GetPerformanceFrequency();
    uint64_t last_ = 0;
};

}  // namespace

bool HeadlessDriver::BeginFrame(engine::World&, float& dt) {
    dt = kFrameTime;
    return true;
}

std::unique_ptr<FrameDriver> MakeFrameDriver(const AppOptions& options, engine::World&) {
    if (options.headless) return std::make_unique<HeadlessDriver>();
    // The window (SDL2 + GL) comes with the renderer; until then run in real time without one.
    engine::Log::Warn("no window yet: running without a window, in real time (Ctrl-C ends)");
    return std::make_unique<RealTimeDriver>();
}

}  // namespace app
