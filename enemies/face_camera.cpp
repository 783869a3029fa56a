#include "enemies/face_camera.h"

#include "core/pos_swich.h"
#include "platform/engine/transform.h"
#include "platform/engine/type_builder.h"
#include "platform/render/components/camera.h"

void FaceCamera::Describe(engine::TypeBuilder<FaceCamera>& t) {
    t.Name("FaceCamera");
}

void FaceCamera::LateUpdate() {
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return;
    // The bar's front (-Z, where a quad faces) looks at the camera.
    const glm::vec3 away = Transform().Position() - camera->Transform().Position();
    const float yaw = Tools::PosSwich::YawOf(away, 0.0f);
    Transform().SetEulerAngles(glm::vec3(0.0f, yaw, 0.0f));
}
