#pragma once

#include "app/options.h"

namespace app {

/// Sets up the data folder, log, prefs and world, runs the main loop and shuts down; returns
/// the process exit code (0, or 1 when start-up failed).
int RunGame(const AppOptions& options);

}  // namespace app
