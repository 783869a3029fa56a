/*
 * Hands out inactive copies of configured templates and takes used ones back. A request drops
 * handles whose object is gone, builds a batch when none are left, and removes the front entry,
 * which the caller has to activate. Objects handed back join the end of the list.
 */
#include "core/game_object_pool.h"

#include "core/game_manager.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/world.h"

namespace {
constexpr int kRefillCount = 10;
}

std::string PoolGameTypeName(PoolGameType type) {
    if (type == PoolGameType::NONE) return "NONE";
    return std::to_string(static_cast<int>(type));
}

void GameObjectPool::AddPoolGameObject(PoolGameType name, engine::SceneObject* go) {
    if (!go) return;
    // A pool exists once its kind has been requested; before that, the object is deactivated but
    // not kept.
    if (auto pool = _gamePools.find(name); pool != _gamePools.end()) pool->second.emplace_back(go);
    go->SetActive(false);
}

engine::SceneObject* GameObjectPool::GetGameObjectInPool(PoolGameType name) {
    auto& pool = _gamePools[name];
    std::erase_if(pool, [](const auto& entry) { return !entry; });
    // The refill looks up the same key, and std::map leaves its nodes in place, so `pool` stays
    // valid and sees the new entries.
    if (pool.empty()) AddPoolGameObject(name);
    if (pool.empty()) return nullptr;
    engine::SceneObject* taken = pool.front().Get();
    pool.erase(pool.begin());
    return taken;
}

void GameObjectPool::AddPoolGameObject(PoolGameType name) {
    auto& pool = _gamePools[name];
    for (int i = 0; i < kRefillCount; ++i) {
        const engine::TemplateRef* source = GetGameObjectInManager(name);
        engine::SceneObject* copy =
            source ? GetWorld().Instantiate(source->Name(), &Transform()) : nullptr;
        if (!copy) {
            engine::Log::Warn("对象[{}]为空", PoolGameTypeName(name));
            continue;
        }
        pool.emplace_back(copy);
        copy->SetActive(false);
    }
}

const engine::TemplateRef* GameObjectPool::GetGameObjectInManager(PoolGameType name) {
    auto* manager = BaseMonoManager::GameManager::Instance();
    if (!manager) return nullptr;
    for (const auto& res : manager->Vars().gameObjectPoolRes) {
        // The first record of a kind decides: if its template is empty, later records of that kind
        // are not tried.
        if (res.poolGameType == name) return res.goPool.Empty() ? nullptr : &res.goPool;
    }
    return nullptr;
}
