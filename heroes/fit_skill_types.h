#pragma once

#include <cstdint>

#include "platform/engine/type_builder.h"

/// The flying hero's normal weapon.
enum class NormalSkillType : std::int32_t {
    加特林 = 0,  ///< gatling
    激光 = 1,    ///< laser
};
/// The flying hero's special weapon.
enum class SpecialSkillType : std::int32_t {
    火箭弹 = 0,  ///< rockets
    机器人 = 1,  ///< robot
};

inline void DescribeEnum(engine::EnumBuilder<NormalSkillType>& e) {
    e.Name("NormalSkillType")
        .Value("加特林", NormalSkillType::加特林)
        .Value("激光", NormalSkillType::激光);
}
inline void DescribeEnum(engine::EnumBuilder<SpecialSkillType>& e) {
    e.Name("SpecialSkillType")
        .Value("火箭弹", SpecialSkillType::火箭弹)
        .Value("机器人", SpecialSkillType::机器人);
}
