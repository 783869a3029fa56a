#pragma once

#include <string_view>

namespace engine {

/// Reports a rendering problem (bad content, GL failure) to the game's log.
void RenderLogError(std::string_view message);
/// Reports something worth a look that does not stop drawing.
void RenderLogWarn(std::string_view message);
/// Reports start-up facts (GL version, window size).
void RenderLogInfo(std::string_view message);

}  // namespace engine
