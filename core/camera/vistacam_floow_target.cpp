#include "core/camera/vistacam_floow_target.h"

#include "core/camera/rig_view.h"
#include "core/game_manager.h"
#include "core/pos_swich.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/vcam/virtual_camera_base.h"

namespace BaseMonoManager::CameraSpece {

namespace {
// While the super laser runs the hero faces this far ahead of the target.
constexpr float kLaserAimDistance = 10.0f;
}  // namespace

void VistacamFloowTarget::Start() {
    // The rig faces its base rotation before the first drag.
    ApplyRotation();
}

void VistacamFloowTarget::LateUpdate() {
    GameManager* manager = GameManager::Instance();
    engine::SceneObject* hero = manager->Player();
    if (!hero) return;
    engine::Transform& heroTransform = hero->Transform();
    Transform().SetPosition(heroTransform.Position() + disPlayer);
    if (manager->Isdrive()) {
        // The hero and the mech suit turn with the camera.
        glm::vec3 euler = heroTransform.EulerAngles();
        euler.y = Transform().EulerAngles().y;
        heroTransform.SetEulerAngles(euler);
        Transform().SetPosition(heroTransform.Position() + disIS);
    }
}

void VistacamFloowTarget::CameraRotate(glm::vec2 d) {
    GameManager* manager = GameManager::Instance();
    engine::SceneObject* hero = manager->Player();
    CameraRig::Drag(rotateX, rotateY, rotateXmin, d, float(isReverse), manager->IsLayzer(),
                    CameraRig::HeroFlies(hero));
    ApplyRotation();
    if (manager->IsLayzer() && hero) {
        Tools::PosSwich::RotationAt(
            hero, Transform().Position() + Transform().Forward() * kLaserAimDistance);
    }
}

void VistacamFloowTarget::ApplyRotation() {
    Transform().SetEulerAngles(slerpRotate + glm::vec3(rotateX, rotateY, 0.0f));
}

void VistacamFloowTarget::Describe(engine::TypeBuilder<VistacamFloowTarget>& t) {
    // After the other late updates (the hero has moved), right before the virtual cameras.
    t.Name("BaseMonoManager.CameraSpece.VistacamFloowTarget")
        .UpdateOrder(engine::kCameraUpdateOrder - 1);
    t.Field("disPlayer", &VistacamFloowTarget::disPlayer)
        .Field("disIS", &VistacamFloowTarget::disIS)
        .Field("slerpRotate", &VistacamFloowTarget::slerpRotate)
        .Field("rotateX", &VistacamFloowTarget::rotateX)
        .Field("rotateXmin", &VistacamFloowTarget::rotateXmin)
        .Field("rotateY", &VistacamFloowTarget::rotateY)
        .Field("isReverse", &VistacamFloowTarget::isReverse);
}

}  // namespace BaseMonoManager::CameraSpece
