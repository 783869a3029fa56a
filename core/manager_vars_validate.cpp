/*
 * Checks a configuration in two independent passes, each gathering its findings in an IssueList
 * and handing that list back at the end. The error pass looks for required tables in the authored
 * JSON, then tests the loaded record for array sizes, value ranges and step indexes. The warning
 * pass parses the step parameters with the functions of manager_vars_mession.hpp. Nothing is
 * corrected and no pass stops at the first finding, so one run reports every problem it can see.
 */
#include "core/manager_vars_validate.hpp"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "core/manager_vars_mession.hpp"

namespace {

// Tables the game reads without checking for them.
constexpr const char* kRequiredTables[] = {
    "/gameConfig",
    "/signConfig",
    "/playerConfig",
    "/playerConfig/skinInfos",
    "/playerConfig/skillBase",
    "/playerConfig/skillInfos",
    "/playerConfig/skillBase_Hulk",
    "/playerConfig/skillInfos_Hulk",
    "/playerConfig/playerExpLvUp",
    "/playerConfig/playerCirValueLvUp",
    "/playerConfig/defcultHP",
    "/achievementInfos",
    "/messionLevelConfigs",
    "/audioConFig",
    "/audioConFig/audioInfo",
    "/messionSysetm",
    "/messionCode",
};

// Collects issues in the order they are found. MinSize looks back at the earlier entries, so
// missing tables have to be added before the sizes are checked.
class IssueList {
  public:
    template <class... Args>
    void Add(std::string field, fmt::format_string<Args...> format, Args&&... args) {
        issues_.push_back({std::move(field), fmt::format(format, std::forward<Args>(args)...)});
    }
    // A table already reported as missing is not reported again as too short.
    template <class Vector>
    void MinSize(const char* field, const Vector& values, std::size_t minimum) {
        // Has compares the whole path, so `field` must be spelled exactly as in kRequiredTables
        // for a missing table to silence the size message.
        if (values.size() >= minimum || Has(field)) return;
        Add(field, "needs at least {} {}, has {}", minimum, minimum == 1 ? "entry" : "entries",
            values.size());
    }
    // An empty table yields just the size issue, as the loop has nothing to visit. Otherwise each
    // bad entry gets its own issue: a zero in third place of playerExpLvUp is reported at
    // "/playerConfig/playerExpLvUp/2".
    void Thresholds(const char* field, const std::vector<int>& values) {
        MinSize(field, values, 1);
        for (std::size_t i = 0; i < values.size(); ++i)
            if (values[i] <= 0)
                Add(fmt::format("{}/{}", field, i), "threshold must be positive, is {}", values[i]);
    }
    // Moves the list out, so this has to be the last call on the object.
    std::vector<ManagerVarsIssue> Take() { return std::move(issues_); }

  private:
    bool Has(std::string_view field) const {
        return std::any_of(issues_.begin(), issues_.end(),
                           [&](const ManagerVarsIssue& issue) { return issue.field == field; });
    }

    std::vector<ManagerVarsIssue> issues_;
};

// Both ends of the range are accepted. A fitStength of 11 in the second skin is reported at
// "/playerConfig/skinInfos/1/fitStength".
void CheckSkinStats(const std::vector<ManagerVars::SkinInfo>& skins, IssueList& issues) {
    for (std::size_t i = 0; i < skins.size(); ++i) {
        const std::pair<const char*, int> stats[] = {{"bloodStength", skins[i].bloodStength},
                                                     {"fitStength", skins[i].fitStength},
                                                     {"speedStength", skins[i].speedStength}};
        for (const auto& [name, value] : stats)
            if (value < 0 || value > 10)
                issues.Add(fmt::format("/playerConfig/skinInfos/{}/{}", i, name),
                           "must be 0..10, is {}", value);
    }
}

// The step an index of a level names, or null when there is none.
const ManagerVars::MessionCode* StepAt(const ManagerVars& vars, int index) {
    // The sign is tested before the cast, so the size comparison sees only non-negative values.
    // The returned pointer refers into vars.messionCode and lasts only as long as that vector is
    // left unchanged.
    if (index < 0 || static_cast<std::size_t>(index) >= vars.messionCode.size()) return nullptr;
    return &vars.messionCode[index];
}

// With 5 entries in messionCode the valid steps are 0 to 4, so a level naming step 5 is reported
// at that step's place in the level. A level with no steps reports nothing here.
void CheckStoryStepIndexes(const ManagerVars& vars, IssueList& issues) {
    for (std::size_t level = 0; level < vars.messionSysetm.size(); ++level) {
        const auto& steps = vars.messionSysetm[level].messionCode;
        for (std::size_t i = 0; i < steps.size(); ++i)
            if (!StepAt(vars, steps[i]))
                issues.Add(fmt::format("/messionSysetm/{}/messionCode/{}", level, i),
                           "step {} is not an index into messionCode ({} entries)", steps[i],
                           vars.messionCode.size());
    }
}

}  // namespace

std::vector<ManagerVarsIssue> FindManagerVarsErrors(const nlohmann::json& authored,
                                                    const ManagerVars& loaded) {
    IssueList issues;
    // A table that is present but empty passes this test; the size checks below catch it where a
    // minimum is set.
    for (const char* pointer : kRequiredTables)
        if (!authored.contains(nlohmann::json::json_pointer(pointer)))
            issues.Add(pointer, "required table is missing");

    const auto& player = loaded.playerConfig;
    // The minimums of four skins, four Hulk skills and three achievements equal the entry counts
    // that save_archive.cpp writes and reads.
    issues.MinSize("/playerConfig/skinInfos", player.skinInfos, 4);
    issues.MinSize("/playerConfig/skillInfos_Hulk", player.skillInfos_Hulk, 4);
    // The level-up panel always offers one base and one special skill of the hero in play.
    issues.MinSize("/playerConfig/skillBase", player.skillBase, 1);
    issues.MinSize("/playerConfig/skillInfos", player.skillInfos, 1);
    issues.MinSize("/playerConfig/skillBase_Hulk", player.skillBase_Hulk, 1);
    issues.MinSize("/achievementInfos", loaded.achievementInfos, 3);
    issues.MinSize("/messionSysetm", loaded.messionSysetm, 1);
    // ChangeExp and ChangeCrime in player_rules.cpp compare the points with these thresholds, so a
    // threshold of 0 would count as reached with no points at all.
    issues.Thresholds("/playerConfig/playerExpLvUp", player.playerExpLvUp);
    issues.Thresholds("/playerConfig/playerCirValueLvUp", player.playerCirValueLvUp);
    // ChangeHP caps HP at this value, so a cap of 0 would leave the player at 0 HP after any
    // healing.
    if (player.defcultHP <= 0)
        issues.Add("/playerConfig/defcultHP", "must be positive, is {}", player.defcultHP);
    const auto size = loaded.panelConfig.defcultSceneSize;
    if (size.x <= 0 || size.y <= 0)
        issues.Add("/panelConfig/defcultSceneSize", "must be positive, is [{}, {}]", size.x,
                   size.y);
    CheckSkinStats(player.skinInfos, issues);
    CheckStoryStepIndexes(loaded, issues);
    return issues.Take();
}

std::vector<ManagerVarsIssue> FindManagerVarsWarnings(const ManagerVars& loaded) {
    IssueList issues;
    for (std::size_t i = 0; i < loaded.messionCode.size(); ++i) {
        const auto& step = loaded.messionCode[i];
        // The two checks below exclude each other, because the reach-a-place kind is not among the
        // enemy-count kinds; a step gets at most one warning here.
        const auto field = fmt::format("/messionCode/{}/code_Paramer", i);
        if (step.messionType == MessionType::到达指定地点 &&
            !ParseMessionPosition(step.code_Paramer))
            issues.Add(field, "\"{}\" is not a position \"x,y,z\"", step.code_Paramer);
        if (MessionTypeReadsEnemyCounts(step.messionType) &&
            !ParseMessionEnemyCounts(step.code_Paramer))
            issues.Add(field, "\"{}\" is not a list of enemy counts \"n~n~n\"", step.code_Paramer);
    }
    // A level's kill steps place the enemy group at the position of the level's first step.
    for (std::size_t level = 0; level < loaded.messionSysetm.size(); ++level) {
        const auto& steps = loaded.messionSysetm[level].messionCode;
        bool kills = false;
        // Indexes that name no step are skipped, since FindManagerVarsErrors reports them.
        for (int index : steps)
            if (const auto* step = StepAt(loaded, index))
                kills = kills || MessionTypeReadsEnemyCounts(step->messionType);
        // Past this line `steps` has at least one element, because `kills` is set only from inside
        // the loop; front() relies on that.
        if (!kills) continue;
        // Only the parameter of the first step matters, not its kind. A level opening with a kill
        // step of "3~2" is reported, as that text has no three comma-separated numbers.
        const auto* first = StepAt(loaded, steps.front());
        if (!first || !ParseMessionPosition(first->code_Paramer))
            issues.Add(fmt::format("/messionSysetm/{}/messionCode/0", level),
                       "a level with kill steps must start with a step whose parameter is a "
                       "position \"x,y,z\"");
    }
    return issues.Take();
}
