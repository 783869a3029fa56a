#pragma once

#include <algorithm>
#include <vector>

#include "platform/engine/handle.h"
#include "platform/engine/scene_object.h"

/// Scene objects a spawner created and still counts.
using SpawnList = std::vector<engine::Handle<engine::SceneObject>>;

/// Drops the entries whose object is gone, so that nothing destroyed stays counted.
inline void PruneGone(SpawnList& list) {
    std::erase_if(list, [](const engine::Handle<engine::SceneObject>& h) { return !h; });
}

/// Takes `object` out of the list (nothing when it is not in it).
inline void RemoveFrom(SpawnList& list, const engine::SceneObject* object) {
    std::erase_if(
        list, [object](const engine::Handle<engine::SceneObject>& h) { return h.Get() == object; });
}
