/*
 * Checks two parsers that turn delimited text into a position or a list of counts, and a predicate
 * over mission types. Both parsers return something that tests false on malformed text, so good
 * input is dereferenced and bad input is only tested.
 */
#include <gtest/gtest.h>

#include "core/manager_vars_mession.hpp"

namespace {

TEST(ManagerVarsMession, ParsesPositions) {
    const auto position = ParseMessionPosition("60,0,-40.5");
    ASSERT_TRUE(position);
    EXPECT_EQ(*position, glm::vec3(60.0f, 0.0f, -40.5f));
    EXPECT_EQ(*ParseMessionPosition(" 1 , +2,3 "), glm::vec3(1.0f, 2.0f, 3.0f));
}

TEST(ManagerVarsMession, RejectsPositionsThatAreNotThreeNumbers) {
    // Covers too few and too many fields, an empty field, a non-number, the wrong separator and
    // trailing text after a number.
    for (const char* bad : {"", "1,2", "1,2,3,4", "1,,3", "1,2,x", "1;2;3", "1,2,3m"})
        EXPECT_FALSE(ParseMessionPosition(bad)) << '"' << bad << '"';
}

TEST(ManagerVarsMession, ParsesEnemyCounts) {
    EXPECT_EQ(*ParseMessionEnemyCounts("6~0~2~0"), (std::vector<int>{6, 0, 2, 0}));
    EXPECT_EQ(*ParseMessionEnemyCounts("3"), (std::vector<int>{3}));
    // The last entry exceeds a 32-bit int: overflow is rejected, not clamped.
    for (const char* bad : {"", "1~~2", "1~2~", "1.5~2", "a", "99999999999"})
        EXPECT_FALSE(ParseMessionEnemyCounts(bad)) << '"' << bad << '"';
}

TEST(ManagerVarsMession, KillAndDestroyStepsReadEnemyCounts) {
    EXPECT_TRUE(MessionTypeReadsEnemyCounts(MessionType::击杀普通敌人));
    EXPECT_TRUE(MessionTypeReadsEnemyCounts(MessionType::击杀吉普车与普通敌人));
    EXPECT_TRUE(MessionTypeReadsEnemyCounts(MessionType::击杀坦克与普通敌人));
    EXPECT_TRUE(MessionTypeReadsEnemyCounts(MessionType::摧毁车辆));
    EXPECT_FALSE(MessionTypeReadsEnemyCounts(MessionType::到达指定地点));
    EXPECT_FALSE(MessionTypeReadsEnemyCounts(MessionType::抢夺目标点车辆));
    // The jeep type alone reads no counts, unlike the combined type above.
    EXPECT_FALSE(MessionTypeReadsEnemyCounts(MessionType::击杀吉普车));
}

}  // namespace
