#pragma once

#include <cstdint>

namespace engine {
template <class E>
class EnumBuilder;
}  // namespace engine

namespace ScencePanemlType {

/// Enemy kinds; also the column order of the crime-level spawner's table.
enum class EnemyType : std::int32_t {
    普通敌人 = 0,    ///< soldier
    RPG敌人 = 1,     ///< rocket soldier (its spawner column stays unused)
    装甲车 = 2,      ///< armoured car
    武装直升机 = 3,  ///< armed helicopter
    坦克 = 4,        ///< tank
    NPC = 5,         ///< pedestrian
};

/// Member names of EnemyType, for reading and writing it by name.
void DescribeEnum(engine::EnumBuilder<EnemyType>& e);

}  // namespace ScencePanemlType
