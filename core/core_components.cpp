/*
 * Hands the game core's component types to the given registry one by one, then has the camera rig
 * add its own to the same registry.
 */
#include "core/core_components.h"

#include "core/audio_manager.h"
#include "core/camera/camera_components.h"
#include "core/game_manager.h"
#include "core/game_object_ins.h"
#include "core/game_object_pool.h"
#include "platform/engine/registry.h"

void RegisterCoreComponents(engine::Registry& registry) {
    registry.Register<BaseMonoManager::GameManager>();
    registry.Register<BaseMonoManager::AudioManager>();
    registry.Register<GameObjectPool>();
    registry.Register<GameObjectIns>();
    RegisterCameraComponents(registry);
}
