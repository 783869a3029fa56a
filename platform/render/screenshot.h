#pragma once

#include <string>

#include "platform/render/renderer.h"

namespace engine {

/// Writes the renderer's last finished frame to a PNG file; false with a reason on failure.
bool SaveScreenshot(Renderer& renderer, const std::string& path, std::string& error);

}  // namespace engine
