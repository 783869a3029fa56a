/*
 * Ties each EnemyType value to its text. Data refers to a kind by this exact spelling, so a
 * changed string no longer matches it.
 */
#include "enemies/enemy_type.h"

#include "platform/engine/type_builder.h"

namespace ScencePanemlType {

void DescribeEnum(engine::EnumBuilder<EnemyType>& e) {
    e.Name("ScencePanemlType.EnemyType")
        .Value("普通敌人", EnemyType::普通敌人)
        .Value("RPG敌人", EnemyType::RPG敌人)
        .Value("装甲车", EnemyType::装甲车)
        .Value("武装直升机", EnemyType::武装直升机)
        .Value("坦克", EnemyType::坦克)
        .Value("NPC", EnemyType::NPC);
}

}  // namespace ScencePanemlType
