#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/pool_game_type.hpp"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/type_builder.h"
#include "platform/engine/world.h"

/// A pool of inactive scene objects per kind, refilled ten at a time from the templates of
/// ManagerVars::gameObjectPoolRes.
class GameObjectPool : public engine::Component {
  public:
    using PoolGameType = ::PoolGameType;

    /// Inactive objects by kind.
    std::map<PoolGameType, std::vector<engine::Handle<engine::SceneObject>>> _gamePools;

    /// Deactivates `go` and keeps it in the pool of `name` when that pool exists.
    void AddPoolGameObject(PoolGameType name, engine::SceneObject* go);
    /// Takes an object (still inactive) out of the pool of `name`, refilling an empty pool;
    /// null when `name` has no template.
    engine::SceneObject* GetGameObjectInPool(PoolGameType name);

    static void Describe(engine::TypeBuilder<GameObjectPool>& t) { t.Name("GameObjectPool"); }

  private:
    // Adds ten copies of the template of `name` under this object (a warning per missing one).
    void AddPoolGameObject(PoolGameType name);
    // The template of `name` in the configuration asset, or null.
    const engine::TemplateRef* GetGameObjectInManager(PoolGameType name);
};

/// The enumerator name of a pool kind ("NONE"), or its value.
std::string PoolGameTypeName(PoolGameType type);
