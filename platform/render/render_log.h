#pragma once

#include <string_view>

namespace engine {

/// Reports a rendering problem (GL failure) to the game's log.
void RenderLogError(std::string_view message);
/// Reports something worth a look that does not stop drawing.
void RenderLogWarn(std::string_view message);
/// Reports start-up facts (GL version, window size).
void RenderLogInfo(std::string_view message);

/// Reports bad content (an unknown primitive, a missing material or texture, a shader that
/// does not build) that is drawn with the magenta fallback, and counts it: the game refuses to
/// start on a first scene with such errors, while later ones stay visible in the picture.
void RenderLogContentError(std::string_view message);
/// Number of content errors reported so far by this process.
int RenderContentErrorCount();

}  // namespace engine
