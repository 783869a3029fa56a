#include <algorithm>
#include <vector>

#include "core/trace_fields.h"
#include "modes/modes_components.h"
#include "modes/traffic/car_ctrl.h"
#include "modes/traffic/traffic_system_3.h"
#include "platform/engine/world.h"

void RegisterModesTraceFields(TraceFields& fields) {
    // Traffic cars still intact (wrecks wait out of sight to be removed).
    fields.Add("cars", [](engine::World& world) {
        std::vector<CarCtrl*> cars;
        world.FindObjectsOfType(cars);
        return std::count_if(cars.begin(), cars.end(), [](const CarCtrl* c) { return c->Alive(); });
    });
    // Pedestrians the pavement spawners still count.
    fields.Add("pedestrians", [](engine::World& world) {
        std::vector<TrafficSystem_3*> spawners;
        world.FindObjectsOfType(spawners);
        long n = 0;
        for (TrafficSystem_3* s : spawners) {
            PruneGone(s->enemyList);
            n += static_cast<long>(s->enemyList.size());
        }
        return n;
    });
}
