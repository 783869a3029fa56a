/*
 * Passes render messages to the log, with the level fixed by the function called, and counts
 * content errors for the whole process; the counter is atomic, so reports from several threads
 * lose no count.
 */
#include "platform/render/render_log.h"

#include <atomic>

#include "platform/engine/log.h"

namespace engine {
namespace {

std::atomic<int> g_contentErrors{0};

}  // namespace

void RenderLogError(std::string_view message) {
    Log::Write(LogLevel::Error, message);
}
void RenderLogWarn(std::string_view message) {
    Log::Write(LogLevel::Warn, message);
}
void RenderLogInfo(std::string_view message) {
    Log::Write(LogLevel::Info, message);
}

void RenderLogContentError(std::string_view message) {
    ++g_contentErrors;
    Log::Write(LogLevel::Error, message);
}

int RenderContentErrorCount() {
    return g_contentErrors.load();
}

}  // namespace engine
