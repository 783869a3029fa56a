#include "platform/render/screenshot.h"

namespace engine {

bool SaveScreenshot(Renderer& renderer, const std::string& path, std::string& error) {
    Image frame;
    if (!renderer.ReadFrame(frame, error)) {
        error = "cannot take the screenshot \"" + path + "\": " + error;
        return false;
    }
    return WritePngFile(path, frame, error);
}

}  // namespace engine
