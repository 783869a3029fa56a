#pragma once

#include <string>

#include "platform/render/render_backend.h"

namespace engine {

/// Writes the back end's last finished frame to a PNG file; false with a reason on failure.
bool SaveScreenshot(RenderBackend& backend, const std::string& path, std::string& error);

}  // namespace engine
