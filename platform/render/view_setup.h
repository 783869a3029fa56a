#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/render/render_frame.h"

namespace engine {

/// World-to-eye matrix of a camera at `position` turned by `rotation`. The game's axes are
/// x right, y up, z forward (left-handed, as scene files use them); GL eye space looks down
/// -z, so the matrix mirrors z.
glm::mat4 CameraViewMatrix(const glm::vec3& position, const glm::quat& rotation);
/// A perspective camera's view data for a viewport in pixels (x, y bottom-left, w, h).
ViewData MakePerspectiveView(const glm::vec3& position, const glm::quat& rotation,
                             float fieldOfView, float nearClip, float farClip, glm::ivec4 viewport);

}  // namespace engine
