// Reading "Manager" trees: enumerations, validation failures, warnings and unresolved names.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include <nlohmann/json.hpp>

#include "core/manager_vars.hpp"
#include "platform/engine/load_error.h"
#include "platform/engine/log.h"
#include "platform/engine/paths.h"
#include "platform/engine/record_io.h"

namespace {

using nlohmann::json;

// The index sets lock and price: skin 0 is unlocked and free, skin 2 is locked and costs 200. The
// null texture names no asset, so it adds nothing to the unresolved-reference warning tested
// below.
json Skin(int i) {
    return {{"name", "皮肤" + std::to_string(i)},
            {"isLock", i > 0},
            {"coinPay", 100 * i},
            {"spriteMaritalTexture", nullptr},
            {"bloodStength", 5},
            {"fitStength", 5},
            {"speedStength", 5}};
}

json Skill(const char* type) {
    return {{"skillType", type}, {"isLock", true}, {"lv", 1}};
}

// The smallest tree that passes every check.
json MinimalManager() {
    // The checked tables sit at or near their minimum sizes: four skins, four brute skills, three
    // achievements, one entry for most others. In these braces a list of pairs led by strings
    // becomes a JSON object and other lists become arrays, so the extra pair of braces around a
    // single object is what makes it a table with one row.
    return {
        {"gameConfig", {{"gameVersion", "v0"}}},
        {"signConfig", json::object()},
        {"playerConfig",
         {{"skinInfos", {Skin(0), Skin(1), Skin(2), Skin(3)}},
          {"skillBase", {Skill("普通攻击")}},
          {"skillInfos", {Skill("能量弹")}},
          {"skillBase_Hulk", {Skill("普通攻击")}},
          {"skillInfos_Hulk",
           {Skill("砸地板"), Skill("无敌冲刺"), Skill("激光特效"), Skill("黑洞")}},
          {"playerExpLvUp", {100, 200}},
          {"playerCirValueLvUp", {10, 20}},
          {"defcultHP", 100}}},
        {"achievementInfos",
         {{{"achievenmentInfo", "甲"}},
          {{"achievenmentInfo", "乙"}},
          {{"achievenmentInfo", "丙"}}}},
        {"messionLevelConfigs", json::array()},
        {"audioConFig", {{"audioInfo", json::array()}}},
        {"messionSysetm", {{{"id", 0}, {"messionCode", {0, 1}}}}},
        {"messionCode",
         {{{"messionType", "到达指定地点"}, {"code_Paramer", "1,0,2"}},
          {{"messionType", "击杀普通敌人"}, {"code_Paramer", "3~0~0~0"}}}},
    };
}

// Returns the failure message, or an empty string when the tree loads. The callers search the
// result for text, so an unexpected success fails their checks. Exceptions of other types pass
// through and fail the test.
std::string LoadError(const json& tree) {
    try {
        ManagerVars::FromJson(tree, "fixture.json");
    } catch (const engine::LoadError& error) {
        return error.what();
    }
    return {};
}

TEST(ManagerVarsLoad, MinimalTreeLoadsAndKeepsDefaultsForOmittedFields) {
    const auto vars = ManagerVars::FromJson(MinimalManager(), "fixture.json");
    EXPECT_EQ(vars.playerConfig.skinInfos.size(), 4u);
    // The minimal tree has no panelConfig, isHulk or val, so these values come from the defaults
    // of the types.
    EXPECT_EQ(vars.panelConfig.defcultSceneSize, glm::vec2(1280.0f, 720.0f));
    EXPECT_TRUE(vars.gameConfig.isHulk);
    EXPECT_EQ(vars.audioConFig.val, 1.0f);
    EXPECT_EQ(vars.messionCode[1].messionType, MessionType::击杀普通敌人);
}

TEST(ManagerVarsLoad, EnumerationsReadByChineseNameOrByValue) {
    auto tree = MinimalManager();
    auto& skills = tree["playerConfig"]["skillInfos_Hulk"];
    skills[0]["skillType"] = "黑洞";
    // A bare number is taken as the enumeration's value: 10 reads as 抛出物体, just as 18 reads as 元气弹
    // in the sound table.
    skills[1]["skillType"] = 10;
    tree["gameType"] = "MISSION_GAME";
    tree["audioConFig"]["audioInfo"] = {{{"audioType", "拳击_BOOS敌人发射火箭"}},
                                        {{"audioType", 18}}};
    tree["gameObjectPoolRes"] = {{{"poolGameType", "NONE"}}};
    const auto vars = ManagerVars::FromJson(tree, "fixture.json");
    EXPECT_EQ(vars.playerConfig.skillInfos_Hulk[0].skillType, ManagerVars::SkillType::黑洞);
    EXPECT_EQ(vars.playerConfig.skillInfos_Hulk[1].skillType, ManagerVars::SkillType::抛出物体);
    EXPECT_EQ(vars.gameType, GameType::MISSION_GAME);
    EXPECT_EQ(vars.audioConFig.audioInfo[0].audioType, SoundType::拳击_BOOS敌人发射火箭);
    EXPECT_EQ(vars.audioConFig.audioInfo[1].audioType, SoundType::元气弹);
    // Written back under the member name.
    EXPECT_EQ(engine::WriteRecord(vars.playerConfig.skillInfos_Hulk[1])["skillType"], "抛出物体");
    EXPECT_EQ(engine::WriteRecord(vars)["gameType"], "MISSION_GAME");
}

// One change to the minimal tree and the message it must cause. An absent value and an empty array
// are different cases: the first gives "required table is missing", the second "needs at least 1
// entry, has 0".
struct BrokenCase {
    const char* label;
    const char* pointer;        // field to change
    std::optional<json> value;  // new value; none removes the field
    const char* expected;       // part of the message, naming the field
};

TEST(ManagerVarsLoad, BrokenTreesFailNamingFileAndField) {
    const BrokenCase cases[] = {
        {"no skins", "/playerConfig/skinInfos", std::nullopt,
         "at /playerConfig/skinInfos: required table is missing"},
        {"no player", "/playerConfig", std::nullopt, "at /playerConfig: required table is missing"},
        {"no achievements", "/achievementInfos", std::nullopt,
         "at /achievementInfos: required table is missing"},
        {"no sounds", "/audioConFig/audioInfo", std::nullopt,
         "at /audioConFig/audioInfo: required table is missing"},
        {"no steps", "/messionCode", std::nullopt, "at /messionCode: required table is missing"},
        {"three skins", "/playerConfig/skinInfos", json{Skin(0), Skin(1), Skin(2)},
         "at /playerConfig/skinInfos: needs at least 4 entries, has 3"},
        {"three brute skills", "/playerConfig/skillInfos_Hulk",
         json{Skill("砸地板"), Skill("黑洞"), Skill("无敌冲刺")},
         "at /playerConfig/skillInfos_Hulk: needs at least 4 entries, has 3"},
        {"no base skills", "/playerConfig/skillBase", json::array(),
         "at /playerConfig/skillBase: needs at least 1 entry, has 0"},
        {"no brute base skills", "/playerConfig/skillBase_Hulk", json::array(),
         "at /playerConfig/skillBase_Hulk: needs at least 1 entry, has 0"},
        {"no flying special skills", "/playerConfig/skillInfos", json::array(),
         "at /playerConfig/skillInfos: needs at least 1 entry, has 0"},
        {"two achievements", "/achievementInfos", json{json::object(), json::object()},
         "at /achievementInfos: needs at least 3 entries, has 2"},
        {"no levels", "/playerConfig/playerExpLvUp", json::array(),
         "at /playerConfig/playerExpLvUp: needs at least 1 entry, has 0"},
        {"no crime levels", "/playerConfig/playerCirValueLvUp", json::array(),
         "at /playerConfig/playerCirValueLvUp: needs at least 1 entry, has 0"},
        {"zero threshold", "/playerConfig/playerExpLvUp/1", 0,
         "at /playerConfig/playerExpLvUp/1: threshold must be positive, is 0"},
        {"no health", "/playerConfig/defcultHP", 0, "at /playerConfig/defcultHP: must be positive"},
        {"stat above 10", "/playerConfig/skinInfos/2/fitStength", 11,
         "at /playerConfig/skinInfos/2/fitStength: must be 0..10, is 11"},
        {"missing step", "/messionSysetm/0/messionCode/1", 7,
         "at /messionSysetm/0/messionCode/1: step 7 is not an index into messionCode"},
        {"no story level", "/messionSysetm", json::array(),
         "at /messionSysetm: needs at least 1 entry, has 0"},
        {"flat UI size", "/panelConfig", json{{"defcultSceneSize", {1280, 0}}},
         "at /panelConfig/defcultSceneSize: must be positive"},
        {"wrong type", "/playerConfig/coin", "many", "at /playerConfig/coin: expected int"},
        {"unknown name", "/playerConfig/skillInfos/0/skillType", "火球",
         "at /playerConfig/skillInfos/0/skillType: expected member of ManagerVars.SkillType"},
        {"misspelt field", "/playerConfig/skinInfo", json::array(),
         "at /playerConfig: unknown field \"skinInfo\""},
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh tree, so the faults do not add up and the message belongs
        // to this case alone.
        auto tree = MinimalManager();
        const json::json_pointer pointer(c.pointer);
        if (c.value) {
            // Indexing by pointer creates a member that is not there yet. The cases for
            // /panelConfig, /playerConfig/coin and the misspelt skinInfo rely on this, as the
            // minimal tree has none of them.
            tree[pointer] = *c.value;
        } else {
            // A field is erased through its parent: for /playerConfig/skinInfos the parent is
            // /playerConfig and the key skinInfos. For /playerConfig the parent is the whole
            // document. Erasing by key needs an object as parent, so a removal case cannot point
            // at an array element.
            tree[pointer.parent_pointer()].erase(pointer.back());
        }
        const std::string message = LoadError(tree);
        EXPECT_NE(message.find("fixture.json: "), std::string::npos) << c.label << ": " << message;
        EXPECT_NE(message.find(c.expected), std::string::npos) << c.label << ": " << message;
    }
}

// Validation collects its findings before it throws, so an author sees a missing table and a short
// one in the same message.
TEST(ManagerVarsLoad, ReportsEveryStructuralFaultAtOnce) {
    auto tree = MinimalManager();
    tree["playerConfig"].erase("skinInfos");
    tree["achievementInfos"] = json::array();
    const std::string message = LoadError(tree);
    EXPECT_NE(message.find("/playerConfig/skinInfos: required table is missing"),
              std::string::npos);
    EXPECT_NE(message.find("/achievementInfos: needs at least 3 entries, has 0"),
              std::string::npos);
}

// "1,0" has two numbers where a position has three, and "x" is no count. The tree still loads,
// because bad step parameters are authoring warnings, not structural faults. The third warning
// follows from the first: level 0 has a kill step, but its opening step no longer gives a
// position.
TEST(ManagerVarsLoad, UnparsableStepParametersOnlyWarn) {
    auto tree = MinimalManager();
    tree["messionCode"][0]["code_Paramer"] = "1,0";
    tree["messionCode"][1]["code_Paramer"] = "3~x";
    engine::LogCapture log;
    EXPECT_NO_THROW(ManagerVars::FromJson(tree, "fixture.json"));
    EXPECT_TRUE(log.Contains("at /messionCode/0/code_Paramer: \"1,0\" is not a position"));
    EXPECT_TRUE(log.Contains("at /messionCode/1/code_Paramer: \"3~x\" is not a list"));
    EXPECT_TRUE(log.Contains("at /messionSysetm/0/messionCode/0: a level with kill steps"));
}

TEST(ManagerVarsLoad, ReportsUnresolvedAssetNamesOnceAndKeepsThem) {
    auto tree = MinimalManager();
    tree["playerConfig"]["skinInfos"][1]["spriteMaritalTexture"] = "Textures/NoSuchSkin";
    tree["audioConFig"]["audioInfo"] = {{{"audioType", "BG"}, {"audioClip", "Sounds/NoSuchSong"}},
                                        {{"audioType", "None"}, {"audioClip", nullptr}}};
    engine::LogCapture log;
    const auto vars = ManagerVars::FromJson(tree, "fixture.json");
    EXPECT_EQ(vars.playerConfig.skinInfos[1].spriteMaritalTexture.Name(), "Textures/NoSuchSkin");
    // Both names share a single warning that gives the total. The null clip and the null textures
    // of the other skins are not counted, which is why it says 2.
    EXPECT_EQ(log.Count(engine::LogLevel::Warn), 1);
    EXPECT_TRUE(log.Contains("fixture.json: 2 asset references do not resolve yet"));
    EXPECT_TRUE(log.Contains("Textures/NoSuchSkin"));
    EXPECT_TRUE(log.Contains("Sounds/NoSuchSong"));
}

// Points the asset root at a temporary directory and reloads the shared instance from broken files
// there. The root is process-wide, so it must be put back before the last reload, which also
// leaves good data for the tests that follow.
TEST(ManagerVarsLoad, SharedInstanceFailsLoudlyOnABadAsset) {
    const std::string root = engine::AssetRoot();
    // The process id keeps test processes that run at the same time out of each other's directory.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("herocity_manager_vars_test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto tree = MinimalManager();
    tree["playerConfig"].erase("playerCirValueLvUp");
    std::string overflow = MinimalManager().dump();
    // The edit is made in the text because 1e400 is beyond the range of a double and could not be
    // held in a json value. dump() without an indent writes no spaces, so the searched text
    // matches, and 15 is its length.
    overflow.replace(overflow.find("\"defcultHP\":100"), 15, "\"defcultHP\":1e400");
    const std::pair<std::string, const char*> cases[] = {
        {tree.dump(2),
         "assets/Manager.json: at /playerConfig/playerCirValueLvUp: required table is missing"},
        {overflow, "assets/Manager.json: at /playerConfig/defcultHP: malformed JSON"},
    };

    engine::SetAssetRoot(dir.string());
    for (const auto& [text, wanted] : cases) {
        // The temporary stream is destroyed at the end of this statement, so the file is flushed
        // and closed before the reload reads it. Opening it again for the second case replaces the
        // first text.
        std::ofstream(dir / "Manager.json") << text;
        std::string message;
        try {
            ManagerVars::ReloadForTests();
        } catch (const engine::LoadError& error) {
            message = error.what();
        }
        EXPECT_NE(message.find(wanted), std::string::npos) << message;
    }

    engine::SetAssetRoot(root);
    std::filesystem::remove_all(dir);
    // A failed load must not block later ones: with the real root back, the same call succeeds and
    // the shared instance has its skins again.
    EXPECT_NO_THROW(ManagerVars::ReloadForTests());
    EXPECT_GE(ManagerVars::GetManagerVars().playerConfig.skinInfos.size(), 4u);
}

}  // namespace
