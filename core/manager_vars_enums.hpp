#pragma once

#include <cstdint>

namespace engine {
template <class E>
class EnumBuilder;
}  // namespace engine

/// Mode of the main game, chosen in the menu.
enum class GameType : std::int32_t {
    GTA_GAME = 0,      ///< free roam
    MISSION_GAME = 1,  ///< missions
    SIEGE_GAME = 2,    ///< endless siege
};

/// Effect kinds of the (unread) effect table.
enum class JinnegEffectType : std::int32_t {
    无敌冲刺 = 0,
    激光特效 = 1,
    黑洞 = 2,
    捶地板 = 3,
    恢复效果 = 4,
    升级特效 = 5,
    普通攻击 = 6,
    持物攻击 = 7,
    能量弹 = 8,
    超级强化 = 9,
};

/// Mission step kinds of the story levels.
enum class MessionType : std::int32_t {
    击杀普通敌人 = 0,          ///< kill ordinary enemies (parameter: enemy counts)
    到达指定地点 = 1,          ///< reach a place (parameter: local position)
    抢夺目标点车辆 = 2,        ///< seize the vehicle at the target
    击杀吉普车 = 3,            ///< kill the jeep
    击杀吉普车与普通敌人 = 4,  ///< kill the jeep and ordinary enemies (enemy counts)
    击杀坦克与普通敌人 = 5,    ///< kill the tank and ordinary enemies (enemy counts)
    摧毁车辆 = 6,              ///< destroy vehicles (enemy counts)
};

/// Sound identifiers of the sound table.
enum class SoundType : std::int32_t {
    None = 0,
    BG = 1,
    BTN01 = 2,
    攻击 = 3,
    加特林 = 4,
    小激光 = 5,
    超级强化 = 6,
    恢复 = 7,
    黑洞 = 8,
    超级激光 = 9,
    移动脚步 = 10,
    坦克开炮 = 11,
    装甲车开炮 = 12,
    飞机开炮 = 13,
    普通敌人攻击 = 14,
    机器人 = 15,
    机器人攻击 = 16,
    飞弹 = 17,
    元气弹 = 18,
    飞弹爆炸 = 19,
    DIE = 20,
    机甲移动 = 21,
    获得金币 = 22,
    拳击_玩家打到敌人 = 23,
    拳击_玩家未打到敌人 = 24,
    拳击_玩家技能1 = 25,
    拳击_玩家技能2 = 26,
    拳击_拳击敌人打到玩家 = 27,
    拳击_拳击敌人未打到玩家 = 28,
    拳击_刀敌人打到玩家 = 29,
    拳击_刀敌人未打到玩家 = 30,
    拳击_枪敌人发射子弹 = 31,
    拳击_元气弹敌人发射子弹 = 32,
    拳击_BOOS敌人发射子弹 = 33,
    拳击_BOOS敌人发射火箭 = 34,
};

/// Member names of the enumerations above, for reading and writing them by name.
void DescribeEnum(engine::EnumBuilder<GameType>& e);
void DescribeEnum(engine::EnumBuilder<JinnegEffectType>& e);
void DescribeEnum(engine::EnumBuilder<MessionType>& e);
void DescribeEnum(engine::EnumBuilder<SoundType>& e);
