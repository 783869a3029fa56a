#include "enemies/enemies_trace.h"

#include <algorithm>

#include "core/trace_fields.h"
#include "enemies/born_enemy_system.h"
#include "platform/engine/world.h"

void RegisterEnemiesTraceFields(TraceFields& fields) {
    fields.Add("spawnedSoldiers", [](engine::World& world) -> nlohmann::json {
        const BornEnemySystem* spawner = world.FindObjectOfType<BornEnemySystem>();
        if (!spawner) return nullptr;
        const SpawnList& list = spawner->enemysInfo.normalEnemyList;
        return std::count_if(list.begin(), list.end(), [](const auto& h) { return bool(h); });
    });
}
