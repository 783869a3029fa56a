#pragma once

#include <cstdint>

namespace engine {
template <class E>
class EnumBuilder;
}

/// What an enemy is doing, as its animator driver shows it.
enum class EnemyStatusType : std::int32_t {
    IDLE = 0,
    WALK = 1,
    RUN = 2,
    ATTACK = 3,
    DIE = 4,
    BEATTAK = 5,
    SPECIAL = 6,
};
/// Member names of EnemyStatusType.
void DescribeEnum(engine::EnumBuilder<EnemyStatusType>& e);
