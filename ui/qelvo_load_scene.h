#pragma once

#include <memory>
#include <string>

#include "core/base_mono_manager.h"
#include "platform/engine/routine.h"

namespace engine {
class AsyncLoad;
class ScreenText;
}  // namespace engine

/// The loading screen every scene change goes through: loads the next scene in the background
/// with its activation held back, counts a progress text up by at most one percent a frame,
/// and lets the scene in at 100%. Persistent, so it keeps showing while the scenes change.
class QelvoLoadScene : public BaseMonoManger<QelvoLoadScene> {
  public:
    /// Progress in percent ("45%"); the child "SliderText".
    engine::ScreenText* sliderText = nullptr;
    /// Shows gameConfig.gameVersion; the child "VersionText".
    engine::ScreenText* versionText = nullptr;

    /// Switches to the named scene behind the progress ("" reloads the current scene).
    void LoadSync(std::string targetScence);
    /// The progress shown, 0..100.
    int CurrentProgress() const { return currentProgress_; }
    /// True while a switch is under way.
    bool Loading() const { return loading_; }

    void Start() override;
    static void Describe(engine::TypeBuilder<QelvoLoadScene>& t);

  private:
    engine::Routine Load(std::string scene);
    engine::Routine Bar();
    void Show(bool shown);

    int currentProgress_ = 0;
    int targetProgress_ = 0;
    bool loading_ = false;
    engine::RoutineId routine_;
};
