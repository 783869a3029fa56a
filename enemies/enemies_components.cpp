#include "enemies/enemies_components.h"

#include "enemies/artical_tag.h"
#include "enemies/born_enemy_group.h"
#include "enemies/born_enemy_system.h"
#include "enemies/road_point.h"
#include "enemies/traffic_system_4.h"
#include "platform/engine/registry.h"

void RegisterEnemiesComponents(engine::Registry& registry) {
    registry.Register<ArticalTag>();
    registry.Register<RoadPoint>();
    registry.Register<TrafficSystem_4>();
    registry.Register<BornEnemySystem>();
    registry.Register<BornEnemyGroup>();
}
