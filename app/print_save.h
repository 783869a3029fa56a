#pragma once

#include "app/options.h"

namespace app {

/// --print-save: restores the save archive of the data folder as a GameManager does when it
/// is created, prints the saved fields as one JSON object on stdout and stores nothing.
/// Returns the exit code (0, or 1 when the configuration asset cannot be loaded).
int PrintSave(const AppOptions& options);

}  // namespace app
