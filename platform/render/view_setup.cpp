/*
 * Builds the matrices and camera values for drawing one camera into one viewport.
 */
#include "platform/render/view_setup.h"

namespace engine {

ViewData MakeView(CameraDesc camera, glm::ivec4 viewport) {
    // Set before the aspect and matrices are computed from it; the camera is a copy, so the
    // caller's stays unchanged.
    camera.pixelWidth = float(viewport.z);
    camera.pixelHeight = float(viewport.w);
    ViewData v;
    v.eye = camera.position;
    v.forward = camera.Forward();
    v.nearClip = camera.nearClip;
    v.farClip = camera.farClip;
    v.fieldOfView = camera.fieldOfView;
    v.aspect = camera.Aspect();
    v.viewport = viewport;
    v.view = ViewMatrix(camera);
    v.projection = ProjectionMatrix(camera);
    return v;
}

}  // namespace engine
