#pragma once

#include "platform/render/camera_math.hpp"
#include "platform/render/render_frame.h"

namespace engine {

/// The view data of a perspective camera drawing into a viewport in pixels (x, y bottom-left,
/// width, height); the camera's pixel size is taken from the viewport.
ViewData MakeView(CameraDesc camera, glm::ivec4 viewport);

}  // namespace engine
