#include "platform/vcam/vcam_service.h"

#include <algorithm>
#include <memory>

#include "platform/engine/world.h"
#include "platform/vcam/camera_brain.h"
#include "platform/vcam/state_driven_camera.h"

namespace engine {
namespace {
// Before the render service works out visibility, after every LateUpdate hook.
constexpr int kBeforeVisibility = -100;

template <class T>
void Erase(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}
}  // namespace

VcamService& VcamService::Of(World& world) {
    if (VcamService* s = world.GetService<VcamService>()) return *s;
    return world.AddService(std::make_unique<VcamService>(world));
}

VcamService::VcamService(World& world) : world_(world) {
    callback_ = world.AddPhaseCallback(
        FramePhase::Visibility, [this](World&) { Update(); }, kBeforeVisibility);
}

VcamService::~VcamService() {
    world_.RemovePhaseCallback(callback_);
}

void VcamService::Add(VirtualCameraBase* camera) {
    if (std::find(cameras_.begin(), cameras_.end(), camera) == cameras_.end())
        cameras_.push_back(camera);
}
void VcamService::Remove(VirtualCameraBase* camera) {
    Erase(cameras_, camera);
}
void VcamService::Add(CameraBrain* brain) {
    if (std::find(brains_.begin(), brains_.end(), brain) == brains_.end()) brains_.push_back(brain);
}
void VcamService::Remove(CameraBrain* brain) {
    Erase(brains_, brain);
}

VirtualCameraBase* VcamService::HighestPriority(const void* group) const {
    VirtualCameraBase* best = nullptr;
    for (VirtualCameraBase* c : cameras_) {
        if (static_cast<const void*>(c->Group()) != group) continue;
        if (!best || c->priority > best->priority ||
            (c->priority == best->priority && c->ActivationStamp() > best->ActivationStamp()))
            best = c;
    }
    return best;
}

void VcamService::Update() {
    const float dt = world_.GetClock().deltaTime;
    // Groups show their children, so children move first. Hooks may not run in here, so the
    // lists stay as they are for the whole update.
    for (VirtualCameraBase* c : cameras_)
        if (!dynamic_cast<StateDrivenCamera*>(c)) c->UpdateCamera(dt);
    for (VirtualCameraBase* c : cameras_)
        if (auto* group = dynamic_cast<StateDrivenCamera*>(c)) group->UpdateCamera(dt);
    for (CameraBrain* brain : brains_) brain->UpdateBrain();
}

}  // namespace engine
