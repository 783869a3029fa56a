/*
 * Adds two counters to the trace, each a callback that looks up the spawner afresh in the world it
 * is given and keeps no pointer between calls. The result is JSON null without a spawner, which a
 * reader can tell from 0, a spawner with nobody alive.
 */
#include "enemies/enemies_trace.h"

#include <algorithm>

#include "core/trace_fields.h"
#include "enemies/born_enemy_system.h"
#include "platform/engine/world.h"

namespace {

// Counts only handles that test true, so a list of 5 with 2 dead entries gives 3.
long Live(const SpawnList& list) {
    return std::count_if(list.begin(), list.end(), [](const auto& h) { return bool(h); });
}

}  // namespace

void RegisterEnemiesTraceFields(TraceFields& fields) {
    fields.Add("spawnedSoldiers", [](engine::World& world) -> nlohmann::json {
        const BornEnemySystem* spawner = world.FindObjectOfType<BornEnemySystem>();
        if (!spawner) return nullptr;
        return Live(spawner->enemysInfo.normalEnemyList);
    });
    fields.Add("vehicles", [](engine::World& world) -> nlohmann::json {
        const BornEnemySystem* spawner = world.FindObjectOfType<BornEnemySystem>();
        if (!spawner) return nullptr;
        const auto& lists = spawner->enemysInfo;
        return Live(lists.armoredCarList) + Live(lists.tankeList) +
               Live(lists.armoredHelicopterList);
    });
}
