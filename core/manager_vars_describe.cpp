// How the configuration records and their enumerations read from and write to JSON.
#include "core/manager_vars.hpp"

#include "platform/engine/type_builder.h"

using MV = ManagerVars;

// The quoted names are what the JSON holds. They are independent of the C++ enumerators, so an
// enumerator can be renamed as long as its text stays the same.
void DescribeEnum(engine::EnumBuilder<GameType>& e) {
    e.Value("GTA_GAME", GameType::GTA_GAME)
        .Value("MISSION_GAME", GameType::MISSION_GAME)
        .Value("SIEGE_GAME", GameType::SIEGE_GAME);
}

// Covers the eleven skill kinds, from 能量弹 (0) to 抛出物体 (10). Nothing ties this list to the enum, so
// a new kind needs a line here too before it has a name in JSON.
void DescribeEnum(engine::EnumBuilder<MV::SkillType>& e) {
    using S = MV::SkillType;
    e.Value("能量弹", S::能量弹)
        .Value("超级强化", S::超级强化)
        .Value("恢复效果", S::恢复效果)
        .Value("黑洞", S::黑洞)
        .Value("激光特效", S::激光特效)
        .Value("普通攻击", S::普通攻击)
        .Value("僚机攻击", S::僚机攻击)
        .Value("砸地板", S::砸地板)
        .Value("无敌冲刺", S::无敌冲刺)
        .Value("超级射线", S::超级射线)
        .Value("抛出物体", S::抛出物体);
}

// Seven of these ten names also occur in SkillType, but the two lists are separate. The ground
// hit, for example, is 捶地板 here and 砸地板 there, so a skill's name cannot simply be copied into an
// effect record.
void DescribeEnum(engine::EnumBuilder<JinnegEffectType>& e) {
    using J = JinnegEffectType;
    e.Value("无敌冲刺", J::无敌冲刺)
        .Value("激光特效", J::激光特效)
        .Value("黑洞", J::黑洞)
        .Value("捶地板", J::捶地板)
        .Value("恢复效果", J::恢复效果)
        .Value("升级特效", J::升级特效)
        .Value("普通攻击", J::普通攻击)
        .Value("持物攻击", J::持物攻击)
        .Value("能量弹", J::能量弹)
        .Value("超级强化", J::超级强化);
}

// 击杀吉普车 and 击杀吉普车与普通敌人 are two kinds, although the first text begins the second; the data has to
// carry the full name.
void DescribeEnum(engine::EnumBuilder<MessionType>& e) {
    using M = MessionType;
    e.Value("击杀普通敌人", M::击杀普通敌人)
        .Value("到达指定地点", M::到达指定地点)
        .Value("抢夺目标点车辆", M::抢夺目标点车辆)
        .Value("击杀吉普车", M::击杀吉普车)
        .Value("击杀吉普车与普通敌人", M::击杀吉普车与普通敌人)
        .Value("击杀坦克与普通敌人", M::击杀坦克与普通敌人)
        .Value("摧毁车辆", M::摧毁车辆);
}

// Some texts, such as 黑洞 and 超级强化, are skill names as well; the enum type of the field being read
// decides which list applies. Spellings such as BOOS belong to the data and have to match it.
void DescribeEnum(engine::EnumBuilder<SoundType>& e) {
    using S = SoundType;
    e.Value("None", S::None)
        .Value("BG", S::BG)
        .Value("BTN01", S::BTN01)
        .Value("攻击", S::攻击)
        .Value("加特林", S::加特林)
        .Value("小激光", S::小激光)
        .Value("超级强化", S::超级强化)
        .Value("恢复", S::恢复)
        .Value("黑洞", S::黑洞)
        .Value("超级激光", S::超级激光)
        .Value("移动脚步", S::移动脚步)
        .Value("坦克开炮", S::坦克开炮)
        .Value("装甲车开炮", S::装甲车开炮)
        .Value("飞机开炮", S::飞机开炮)
        .Value("普通敌人攻击", S::普通敌人攻击)
        .Value("机器人", S::机器人)
        .Value("机器人攻击", S::机器人攻击)
        .Value("飞弹", S::飞弹)
        .Value("元气弹", S::元气弹)
        .Value("飞弹爆炸", S::飞弹爆炸)
        .Value("DIE", S::DIE)
        .Value("机甲移动", S::机甲移动)
        .Value("获得金币", S::获得金币)
        .Value("拳击_玩家打到敌人", S::拳击_玩家打到敌人)
        .Value("拳击_玩家未打到敌人", S::拳击_玩家未打到敌人)
        .Value("拳击_玩家技能1", S::拳击_玩家技能1)
        .Value("拳击_玩家技能2", S::拳击_玩家技能2)
        .Value("拳击_拳击敌人打到玩家", S::拳击_拳击敌人打到玩家)
        .Value("拳击_拳击敌人未打到玩家", S::拳击_拳击敌人未打到玩家)
        .Value("拳击_刀敌人打到玩家", S::拳击_刀敌人打到玩家)
        .Value("拳击_刀敌人未打到玩家", S::拳击_刀敌人未打到玩家)
        .Value("拳击_枪敌人发射子弹", S::拳击_枪敌人发射子弹)
        .Value("拳击_元气弹敌人发射子弹", S::拳击_元气弹敌人发射子弹)
        .Value("拳击_BOOS敌人发射子弹", S::拳击_BOOS敌人发射子弹)
        .Value("拳击_BOOS敌人发射火箭", S::拳击_BOOS敌人发射火箭);
}

// The enum is declared outside the pool class, so its qualified name is set by hand. NONE is the
// one value given a text, the same text PoolGameTypeName returns; that function gives other values
// as numbers.
void DescribeEnum(engine::EnumBuilder<PoolGameType>& e) {
    e.Name("GameObjectPool.PoolGameType").Value("NONE", PoolGameType::NONE);
}

// The key repeats the member's spelling, "defcult" included. Correcting the string here alone
// would part it from assets that already use it; the same goes for the other odd spellings below.
void MV::PanelConfig::Describe(engine::TypeBuilder<PanelConfig>& t) {
    t.Field("defcultSceneSize", &PanelConfig::defcultSceneSize);
}

// This isMute is the settings toggle. AudioConfig has a key of the same name, kept apart by its
// parent object.
void MV::GameConfig::Describe(engine::TypeBuilder<GameConfig>& t) {
    t.Field("gameVersion", &GameConfig::gameVersion)
        .Field("isMute", &GameConfig::isMute)
        .Field("isShaking", &GameConfig::isShaking)
        .Field("isTasking", &GameConfig::isTasking)
        .Field("isHulk", &GameConfig::isHulk);
}

// The asset supplies the starting state; GameManager::GetAchive later restores saved progress over
// the loaded record.
void MV::SignConfig::Describe(engine::TypeBuilder<SignConfig>& t) {
    t.Field("isSign", &SignConfig::isSign)
        .Field("signDay", &SignConfig::signDay)
        .Field("signDayCount", &SignConfig::signDayCount);
}

// The three strength values are plain integers at this point; their 0..10 range is not enforced by
// the mapping.
void MV::SkinInfo::Describe(engine::TypeBuilder<SkinInfo>& t) {
    t.Field("name", &SkinInfo::name)
        .Field("isLock", &SkinInfo::isLock)
        .Field("coinPay", &SkinInfo::coinPay)
        .Field("spriteMaritalTexture", &SkinInfo::spriteMaritalTexture)
        .Field("bloodStength", &SkinInfo::bloodStength)
        .Field("fitStength", &SkinInfo::fitStength)
        .Field("speedStength", &SkinInfo::speedStength);
}

// One mapping serves four lists of PlayerConfig, the base and special skills of both heroes, so a
// key added here appears in all four.
void MV::SkillInfo::Describe(engine::TypeBuilder<SkillInfo>& t) {
    t.Field("skillType", &SkillInfo::skillType)
        .Field("isLock", &SkillInfo::isLock)
        .Field("lv", &SkillInfo::lv)
        .Field("skillSprite", &SkillInfo::skillSprite);
}

// Authored tables and running progress share this record, so writing it out stores the current
// coin, level and HP values next to the tables. The level fields index their tables: with playerLv
// 2, playerExpLvUp[2] is the experience needed to leave that level, and playerCirLv works the same
// way with playerCirValueLvUp.
void MV::PlayerConfig::Describe(engine::TypeBuilder<PlayerConfig>& t) {
    t.Field("coin", &PlayerConfig::coin)
        .Field("nowUseMarital", &PlayerConfig::nowUseMarital)
        .Field("skinInfos", &PlayerConfig::skinInfos)
        .Field("skillBase", &PlayerConfig::skillBase)
        .Field("skillInfos", &PlayerConfig::skillInfos)
        .Field("skillBase_Hulk", &PlayerConfig::skillBase_Hulk)
        .Field("skillInfos_Hulk", &PlayerConfig::skillInfos_Hulk)
        .Field("maxMessionLevel", &PlayerConfig::maxMessionLevel)
        .Field("playerLv", &PlayerConfig::playerLv)
        .Field("playerExp", &PlayerConfig::playerExp)
        .Field("playerExpLvUp", &PlayerConfig::playerExpLvUp)
        .Field("playerCirLv", &PlayerConfig::playerCirLv)
        .Field("playerCirValue", &PlayerConfig::playerCirValue)
        .Field("playerCirValueLvUp", &PlayerConfig::playerCirValueLvUp)
        .Field("defcultHP", &PlayerConfig::defcultHP)
        .Field("HP", &PlayerConfig::HP);
}

// The two flags are separate because a goal can be met while its reward is still waiting to be
// collected.
void MV::AchievementInfo::Describe(engine::TypeBuilder<AchievementInfo>& t) {
    t.Field("achievenmentInfo", &AchievementInfo::achievenmentInfo)
        .Field("isFinish", &AchievementInfo::isFinish)
        .Field("isGet", &AchievementInfo::isGet);
}

// levelID is mapped although it is marked as not read; without its line the value would be lost
// when the record is written back.
void MV::MessionLevelConfig::Describe(engine::TypeBuilder<MessionLevelConfig>& t) {
    t.Field("levelID", &MessionLevelConfig::levelID)
        .Field("levelShow", &MessionLevelConfig::levelShow)
        .Field("levelInfoShow", &MessionLevelConfig::levelInfoShow)
        .Field("rewardCount", &MessionLevelConfig::rewardCount);
}

// audioType goes through the SoundType names above; a record that sets no type keeps the default
// None.
void MV::AudioInfo::Describe(engine::TypeBuilder<AudioInfo>& t) {
    t.Field("audioType", &AudioInfo::audioType).Field("audioClip", &AudioInfo::audioClip);
}

// isMute and val are carried along so that they survive reading and writing; the sounds themselves
// are in the nested audioInfo list.
void MV::AudioConfig::Describe(engine::TypeBuilder<AudioConfig>& t) {
    t.Field("audioInfo", &AudioConfig::audioInfo)
        .Field("isMute", &AudioConfig::isMute)
        .Field("val", &AudioConfig::val);
}

// goPool may be left empty; GameObjectPool then treats the kind as having no template. With two
// records of one kind, the pool uses the first.
void MV::GameObjectPoolRes::Describe(engine::TypeBuilder<GameObjectPoolRes>& t) {
    t.Field("poolGameType", &GameObjectPoolRes::poolGameType)
        .Field("goPool", &GameObjectPoolRes::goPool);
}

// effectType takes its names from the JinnegEffectType list, not from SkillType.
void MV::EffectInfo::Describe(engine::TypeBuilder<EffectInfo>& t) {
    t.Field("effectType", &EffectInfo::effectType).Field("effectGo", &EffectInfo::effectGo);
}

void MV::Res::Describe(engine::TypeBuilder<Res>& t) {
    t.Field("effectInfo", &Res::effectInfo)
        .Field("crimeSprite", &Res::crimeSprite)
        .Field("money", &Res::money);
}

// messionCode holds positions in the root list of the same name, not messionCodeId values: [0, 2]
// means the first and third step records. Inserting a step into the root list therefore shifts the
// meaning of later indexes.
void MV::MessionSysetm::Describe(engine::TypeBuilder<MessionSysetm>& t) {
    t.Field("id", &MessionSysetm::id)
        .Field("messionCode", &MessionSysetm::messionCode)
        .Field("messionComplete", &MessionSysetm::messionComplete)
        .Field("levelInfo", &MessionSysetm::levelInfo);
}

// code_Paramer stays raw text here, because its form varies: "1,2,3" is a position, while "2~3"
// gives two enemy counts.
void MV::MessionCode::Describe(engine::TypeBuilder<MessionCode>& t) {
    t.Field("messionCodeId", &MessionCode::messionCodeId)
        .Field("messionInfo", &MessionCode::messionInfo)
        .Field("messionType", &MessionCode::messionType)
        .Field("code_Paramer", &MessionCode::code_Paramer);
}

// The root of the tree, from which the nested records are reached. FromJson starts with a default
// ManagerVars, so a member added to the class without a line here keeps its default whatever the
// asset says. Here messionCode is a list of step records, unlike the integer list under the same
// key inside messionSysetm.
void MV::Describe(engine::TypeBuilder<ManagerVars>& t) {
    t.Field("panelConfig", &MV::panelConfig)
        .Field("gameConfig", &MV::gameConfig)
        .Field("signConfig", &MV::signConfig)
        .Field("playerConfig", &MV::playerConfig)
        .Field("achievementInfos", &MV::achievementInfos)
        .Field("messionLevelConfigs", &MV::messionLevelConfigs)
        .Field("audioConFig", &MV::audioConFig)
        .Field("gameObjectPoolRes", &MV::gameObjectPoolRes)
        .Field("res", &MV::res)
        .Field("messionSysetm", &MV::messionSysetm)
        .Field("messionCode", &MV::messionCode)
        .Field("storyGameLV", &MV::storyGameLV)
        .Field("gameType", &MV::gameType);
}
