#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <nlohmann/json_fwd.hpp>

#include "core/manager_vars_enums.hpp"
#include "core/manager_vars_refs.hpp"
#include "core/pool_game_type.hpp"

namespace engine {
template <class T>
class TypeBuilder;
template <class E>
class EnumBuilder;
}  // namespace engine

/// The game's configuration asset "Manager": authored tables plus the player's progress for the
/// run. One shared instance per run, reached through GameManager::Vars().
class ManagerVars {
  public:
    /// Special and base skill kinds; the skill controller maps a record to its action by this.
    enum class SkillType : std::int32_t {
        能量弹 = 0,     ///< energy ball
        超级强化 = 1,   ///< super power-up
        恢复效果 = 2,   ///< recovery
        黑洞 = 3,       ///< black hole
        激光特效 = 4,   ///< laser
        普通攻击 = 5,   ///< normal attack
        僚机攻击 = 6,   ///< wingman attack
        砸地板 = 7,     ///< ground smash
        无敌冲刺 = 8,   ///< invincible dash
        超级射线 = 9,   ///< super ray
        抛出物体 = 10,  ///< throw object
    };

    /// UI reference resolution.
    struct PanelConfig {
        glm::vec2 defcultSceneSize{1280.0f, 720.0f};  ///< resolution the UI was authored for

        /// Describes the authored fields.
        static void Describe(engine::TypeBuilder<PanelConfig>& t);
    };

    /// Version text and settings toggles.
    struct GameConfig {
        std::string gameVersion;  ///< shown by the loading screen's "VersionText"
        bool isMute = false;      ///< sound off (settings panel)
        bool isShaking = true;    ///< shake setting (settings panel)
        bool isTasking = true;    ///< test mode of the ad bridge's analytics
        bool isHulk = true;       ///< true: the brute is the main hero, false: the flying hero

        /// Describes the authored fields.
        static void Describe(engine::TypeBuilder<GameConfig>& t);
    };

    /// Daily sign-in state; saved.
    struct SignConfig {
        bool isSign = false;   ///< today's reward has been taken
        std::string signDay;   ///< last sign-in date, "yyyy:MM:dd"
        int signDayCount = 0;  ///< sign-in rewards taken so far

        /// Describes the authored fields.
        static void Describe(engine::TypeBuilder<SignConfig>& t);
    };

    /// One skin (role) of the role panel.
    struct SkinInfo {
        std::string name;                 ///< shown as the role's name
        bool isLock = false;              ///< not owned yet
        int coinPay = 0;                  ///< price in coins
        TextureRef spriteMaritalTexture;  ///< the skin's texture
        int bloodStength = 0;             ///< health bar, 0..10
        int fitStength = 0;               ///< attack bar, 0..10
        int speedStength = 0;             ///< speed bar, 0..10

        /// Describes the authored fields.
        static void Describe(engine::TypeBuilder<SkinInfo>& t);
    };

    /// One base or special skill of a hero.
    struct SkillInfo {
        SkillType skillType = SkillType::能量弹;  ///< which skill
        bool isLock = false;                      ///< not available yet
        int lv = 0;                               ///< skill level
        SpriteRef skillSprite;                    ///< icon

        /// Describes the authored fields.
        static void Describe(engine::TypeBuilder<SkillInfo>& t);
    };

    /// The player's progress and the hero tables.
    struct PlayerConfig {
        int coin = 0;                            ///< coin balance; saved
        TextureRef nowUseMarital;                ///< texture of the worn skin
        std::vector<SkinInfo> skinInfos;         ///< skins; entries 0..3 have their lock saved
        std::vector<SkillInfo> skillBase;        ///< flying hero's base skills
        std::vector<SkillInfo> skillInfos;       ///< flying hero's special skills
        std::vector<SkillInfo> skillBase_Hulk;   ///< brute's base skills
        std::vector<SkillInfo> skillInfos_Hulk;  ///< brute's special skills; locks 0..3 saved
        int maxMessionLevel = 0;                 ///< highest unlocked mission level; saved
        int playerLv = 0;                        ///< hero level, index into playerExpLvUp
        int playerExp = 0;                       ///< experience towards the next level
        std::vector<int> playerExpLvUp;          ///< experience needed to leave level i
        int playerCirLv = 0;                     ///< crime level, index into playerCirValueLvUp
        int playerCirValue = 0;                  ///< crime points towards the next crime level
        std::vector<int> playerCirValueLvUp;     ///< crime points needed to leave crime level i
        int defcultHP = 0;                       ///< maximum HP
        int HP = 0;                              ///< current HP

        /// Describes the authored fields.
        static void Describe(engine::TypeBuilder<PlayerConfig>& t);
    };

    /// One achievement of the achievement panel.
    struct AchievementInfo {
        std::string achievenmentInfo;  ///< the achievement's text
        bool isFinish = false;         ///< the goal is met
        bool isGet = false;            ///< the reward was collected; entries 0..2 saved

        /// Describes the authored fields.
        static void Describe(engine::TypeBuilder<AchievementInfo>& t);
    };

    /// Display texts and coin reward of one mission level.
    struct MessionLevelConfig {
        int levelID = 0;            ///< not read
        std::string levelShow;      ///< level title
        std::string levelInfoShow;  ///< level description
        int rewardCount = 0;        ///< coin reward for finishing the level

        /// Describes the authored fields.
        static void Describe(engine::TypeBuilder<MessionLevelConfig>& t);
    };

    /// One entry of the sound table.
    struct AudioInfo {
        SoundType audioType = SoundType::None;  ///< sound identifier
        SoundRef audioClip;                     ///< the sound

        /// Describes the authored fields.
        static void Describe(engine::TypeBuilder<AudioInfo>& t);
    };

    /// The sound table.
    struct AudioConfig {
        std::vector<AudioInfo> audioInfo;  ///< sounds by identifier
        bool isMute = false;               ///< carried, not read
        float val = 1.0f;                  ///< carried, not read

        /// Describes the authored fields.
        static void Describe(engine::TypeBuilder<AudioConfig>& t);
    };

    /// One template of the object pool.
    struct GameObjectPoolRes {
        PoolGameType poolGameType = PoolGameType::NONE;  ///< pool kind
        TemplateRef goPool;                              ///< object template

        /// Describes the authored fields.
        static void Describe(engine::TypeBuilder<GameObjectPoolRes>& t);
    };

    /// One effect template of the (unread) effect table.
    struct EffectInfo {
        JinnegEffectType effectType = JinnegEffectType::无敌冲刺;  ///< effect kind
        TemplateRef effectGo;                                      ///< effect template

        /// Describes the authored fields.
        static void Describe(engine::TypeBuilder<EffectInfo>& t);
    };

    /// Effect, crime-icon and coin templates; not read by the game.
    struct Res {
        std::vector<EffectInfo> effectInfo;  ///< effect templates
        std::vector<SpriteRef> crimeSprite;  ///< crime-level icons
        TemplateRef money;                   ///< coin template

        /// Describes the authored fields.
        static void Describe(engine::TypeBuilder<Res>& t);
    };

    /// One story mission level.
    struct MessionSysetm {
        int id = 0;                    ///< level number
        std::vector<int> messionCode;  ///< the level's steps, indexes into ManagerVars::messionCode
        int messionComplete = 0;       ///< steps done (run-time counter)
        std::string levelInfo;         ///< not read

        /// Describes the authored fields.
        static void Describe(engine::TypeBuilder<MessionSysetm>& t);
    };

    /// One story mission step.
    struct MessionCode {
        int messionCodeId = 0;                                ///< step number
        std::string messionInfo;                              ///< task text shown to the player
        MessionType messionType = MessionType::击杀普通敌人;  ///< step kind
        std::string code_Paramer;  ///< "x,y,z" position or "n~n~..." enemy counts

        /// Describes the authored fields.
        static void Describe(engine::TypeBuilder<MessionCode>& t);
    };

    PanelConfig panelConfig;                              ///< UI reference resolution
    GameConfig gameConfig;                                ///< version text and settings
    SignConfig signConfig;                                ///< daily sign-in state; saved
    PlayerConfig playerConfig;                            ///< progress and hero tables
    std::vector<AchievementInfo> achievementInfos;        ///< achievements
    std::vector<MessionLevelConfig> messionLevelConfigs;  ///< per mission level texts and reward
    AudioConfig audioConFig;                              ///< sound table
    std::vector<GameObjectPoolRes> gameObjectPoolRes;     ///< object pool templates
    Res res;                                              ///< unread templates
    std::vector<MessionSysetm> messionSysetm;             ///< story mission levels
    std::vector<MessionCode> messionCode;                 ///< story mission steps
    int storyGameLV = 0;                                  ///< current story level
    GameType gameType = GameType::GTA_GAME;               ///< mode chosen in the menu

    /// Describes the authored fields.
    static void Describe(engine::TypeBuilder<ManagerVars>& t);

    /// The shared instance of the run, loaded from the asset "Manager" on first use; throws
    /// engine::LoadError when the asset is missing or unusable (the game cannot start then).
    static ManagerVars& GetManagerVars();
    /// Reads and checks a "Manager" tree; throws engine::LoadError naming the file and the field.
    static ManagerVars FromJson(const nlohmann::json& json, std::string_view fileName);
    /// Reloads the shared instance from the asset in place (tests start from authored values).
    static void ReloadForTests();
};
