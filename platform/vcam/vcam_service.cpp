/*
 * Holds the enabled cameras of a world in a service that the world owns, and searches them by
 * group and priority.
 */
#include "platform/vcam/vcam_service.h"

#include <algorithm>
#include <memory>

#include "platform/engine/world.h"
#include "platform/vcam/virtual_camera_base.h"

namespace engine {

VcamService& VcamService::Of(World& world) {
    if (VcamService* s = world.GetService<VcamService>()) return *s;
    return world.AddService(std::make_unique<VcamService>());
}

void VcamService::Add(VirtualCameraBase* camera) {
    if (std::find(cameras_.begin(), cameras_.end(), camera) == cameras_.end())
        cameras_.push_back(camera);
}
void VcamService::Remove(VirtualCameraBase* camera) {
    cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), camera), cameras_.end());
}

VirtualCameraBase* VcamService::HighestPriority(const void* group) const {
    VirtualCameraBase* best = nullptr;
    for (VirtualCameraBase* c : cameras_) {
        // Groups are compared as plain addresses; a null group selects the cameras that belong to
        // none.
        if (static_cast<const void*>(c->Group()) != group) continue;
        // With priorities 10, 10 and 5 and stamps 1, 2 and 3, the second camera wins: stamps count
        // only between equal priorities.
        if (!best || c->priority > best->priority ||
            (c->priority == best->priority && c->ActivationStamp() > best->ActivationStamp()))
            best = c;
    }
    return best;
}

}  // namespace engine
