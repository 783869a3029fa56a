#include "platform/render/render_log.h"

#include <spdlog/spdlog.h>

namespace engine {

void RenderLogError(std::string_view message) {
    spdlog::error("{}", message);
}
void RenderLogWarn(std::string_view message) {
    spdlog::warn("{}", message);
}
void RenderLogInfo(std::string_view message) {
    spdlog::info("{}", message);
}

}  // namespace engine
