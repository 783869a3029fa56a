#pragma once
// The windowed side of the main loop: an SDL window with the GL back end (the same code on
// SDL's offscreen driver), and the checks of headless runs that draw nothing.

#include <memory>

#include "app/frame_driver.h"

namespace app {

/// Opens the window and makes the world draw into it; null (with the reason logged) when the
/// window, GL or the fonts cannot start.
std::unique_ptr<FrameDriver> MakeWindowDriver(const AppOptions& options, engine::World& world);

/// Checks that a headless run asks for nothing that needs pixels; false (logged) otherwise.
bool CheckHeadlessOptions(const AppOptions& options);

}  // namespace app
