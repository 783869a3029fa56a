#pragma once
// What paces the main loop and talks to the platform between frames. Headless runs use fixed
// 1/60 s frames; a windowed run gets its driver from MakeFrameDriver (the window goes there).

#include "app/options.h"

#include <functional>
#include <memory>

namespace engine {
class Input;
class World;
}  // namespace engine

namespace app {

class FrameDriver {
  public:
    /// Injects input into a frame (an input script).
    using InputFeed = std::function<void(engine::Input& input)>;

    virtual ~FrameDriver() = default;
    /// Prepares a frame (events, input); false when the game should end (window closed).
    virtual bool BeginFrame(engine::World& world, float& dt) = 0;
    /// Finishes a frame (present, pacing).
    virtual void EndFrame(engine::World& world) { (void)world; }
    /// After the last frame: finishes what the run asked for (screenshot); false on failure.
    virtual bool Finish(engine::World& world) {
        (void)world;
        return true;
    }
    /// Runs `feed` in every frame after the devices' reports and before the input advances,
    /// so injected input reaches the frame exactly as a player's does.
    void SetInputFeed(InputFeed feed) { feed_ = std::move(feed); }

  protected:
    void FeedInput(engine::Input& input) {
        if (feed_) feed_(input);
    }

  private:
    InputFeed feed_;
};

/// Fixed 1/60 s frames, as fast as they compute.
class HeadlessDriver : public FrameDriver {
  public:
    bool BeginFrame(engine::World& world, float& dt) override;
};

/// Adds the input service to the world; losing and regaining the window's focus become the
/// application pause hooks.
engine::Input& AddInputService(engine::World& world);

/// The driver for these options; null (with the reason logged) when none can start.
std::unique_ptr<FrameDriver> MakeFrameDriver(const AppOptions& options, engine::World& world);

}  // namespace app
