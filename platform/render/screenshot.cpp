/*
 * Reads the back end's frame into an image and writes it as PNG, prefixing read failures with the
 * path.
 */
#include "platform/render/screenshot.h"

namespace engine {

bool SaveScreenshot(RenderBackend& backend, const std::string& path, std::string& error) {
    Image frame;
    if (!backend.ReadFrame(frame, error)) {
        error = "cannot take the screenshot \"" + path + "\": " + error;
        return false;
    }
    return WritePngFile(path, frame, error);
}

}  // namespace engine
