#include "core/manager_vars_validate.hpp"

#include <cstddef>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "core/manager_vars_mession.hpp"

namespace {

// Tables the game reads without checking for them, as JSON pointers into the asset.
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

// "/playerConfig/skinInfos" -> "playerConfig.skinInfos"
std::string FieldPath(std::string_view pointer) {
    std::string path(pointer.substr(1));
    for (auto& c : path)
        if (c == '/') c = '.';
    return path;
}

class ErrorList {
  public:
    template <class... Args>
    void Add(fmt::format_string<Args...> format, Args&&... args) {
        messages_.push_back(fmt::format(format, std::forward<Args>(args)...));
    }
    template <class Vector>
    void MinSize(const char* field, const Vector& values, std::size_t minimum) {
        if (values.size() < minimum)
            Add("{}: needs at least {} entries, has {}", field, minimum, values.size());
    }
    void Thresholds(const char* field, const std::vector<int>& values) {
        MinSize(field, values, 1);
        for (std::size_t i = 0; i < values.size(); ++i)
            if (values[i] <= 0)
                Add("{}[{}]: threshold must be positive, is {}", field, i, values[i]);
    }
    std::vector<std::string> Take() { return std::move(messages_); }

  private:
    std::vector<std::string> messages_;
};

void CheckSkins(const std::vector<ManagerVars::SkinInfo>& skins, ErrorList& errors) {
    for (std::size_t i = 0; i < skins.size(); ++i) {
        const std::pair<const char*, int> stats[] = {{"bloodStength", skins[i].bloodStength},
                                                     {"fitStength", skins[i].fitStength},
                                                     {"speedStength", skins[i].speedStength}};
        for (const auto& [name, value] : stats)
            if (value < 0 || value > 10)
                errors.Add("playerConfig.skinInfos[{}].{}: must be 0..10, is {}", i, name, value);
    }
}

void CheckStorySteps(const ManagerVars& vars, ErrorList& errors) {
    for (std::size_t level = 0; level < vars.messionSysetm.size(); ++level) {
        const auto& steps = vars.messionSysetm[level].messionCode;
        for (std::size_t i = 0; i < steps.size(); ++i)
            if (steps[i] < 0 || static_cast<std::size_t>(steps[i]) >= vars.messionCode.size())
                errors.Add(
                    "messionSysetm[{}].messionCode[{}]: step {} is not an index into "
                    "messionCode ({} entries)",
                    level, i, steps[i], vars.messionCode.size());
    }
}

}  // namespace

std::vector<std::string> FindManagerVarsErrors(const nlohmann::json& authored,
                                               const ManagerVars& loaded) {
    ErrorList errors;
    for (const char* pointer : kRequiredTables)
        if (!authored.contains(nlohmann::json::json_pointer(pointer)))
            errors.Add("{}: required table is missing", FieldPath(pointer));

    const auto& player = loaded.playerConfig;
    errors.MinSize("playerConfig.skinInfos", player.skinInfos, 4);
    errors.MinSize("playerConfig.skillInfos_Hulk", player.skillInfos_Hulk, 4);
    errors.MinSize("achievementInfos", loaded.achievementInfos, 3);
    errors.MinSize("messionSysetm", loaded.messionSysetm, 1);
    errors.Thresholds("playerConfig.playerExpLvUp", player.playerExpLvUp);
    errors.Thresholds("playerConfig.playerCirValueLvUp", player.playerCirValueLvUp);
    if (player.defcultHP <= 0)
        errors.Add("playerConfig.defcultHP: must be positive, is {}", player.defcultHP);
    const auto size = loaded.panelConfig.defcultSceneSize;
    if (size.x <= 0 || size.y <= 0)
        errors.Add("panelConfig.defcultSceneSize: must be positive, is ({}, {})", size.x, size.y);
    CheckSkins(player.skinInfos, errors);
    CheckStorySteps(loaded, errors);
    return errors.Take();
}

std::vector<std::string> FindManagerVarsWarnings(const ManagerVars& loaded) {
    ErrorList warnings;
    for (std::size_t i = 0; i < loaded.messionCode.size(); ++i) {
        const auto& step = loaded.messionCode[i];
        if (step.messionType == MessionType::到达指定地点 &&
            !ParseMessionPosition(step.code_Paramer))
            warnings.Add("messionCode[{}].code_Paramer: \"{}\" is not a position \"x,y,z\"", i,
                         step.code_Paramer);
        if (MessionTypeReadsEnemyCounts(step.messionType) &&
            !ParseMessionEnemyCounts(step.code_Paramer))
            warnings.Add("messionCode[{}].code_Paramer: \"{}\" is not a list of counts \"n~n~n\"",
                         i, step.code_Paramer);
    }
    // Kill steps place the enemy group at the position of their level's first step.
    for (std::size_t level = 0; level < loaded.messionSysetm.size(); ++level) {
        const auto& steps = loaded.messionSysetm[level].messionCode;
        const auto stepAt = [&](int index) -> const ManagerVars::MessionCode* {
            if (index < 0 || static_cast<std::size_t>(index) >= loaded.messionCode.size())
                return nullptr;
            return &loaded.messionCode[index];
        };
        bool kills = false;
        for (int index : steps)
            if (const auto* step = stepAt(index))
                kills = kills || MessionTypeReadsEnemyCounts(step->messionType);
        const auto* first = kills ? stepAt(steps.front()) : nullptr;
        if (kills && (!first || !ParseMessionPosition(first->code_Paramer)))
            warnings.Add(
                "messionSysetm[{}].messionCode[0]: a level with kill steps must start "
                "with a step whose parameter is a position",
                level);
    }
    return warnings.Take();
}
