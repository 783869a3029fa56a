#include "core/save_archive.h"

#include <cstddef>

#include "core/archive_text.h"
#include "core/manager_vars.hpp"
#include "platform/engine/log.h"
#include "platform/engine/prefs.h"

namespace {

// How many entries of each table the archive carries.
constexpr std::size_t kSavedSkins = 4;
constexpr std::size_t kSavedHulkSkills = 4;
constexpr std::size_t kSavedAchievements = 3;

// Archive groups, in their order in the text.
enum Group : std::size_t { kSkins, kSign, kHulkSkills, kProgress, kAchievements };

// The entry's field, or nothing when the authored table is too short to hold it.
template <class Table, class Field>
auto* FieldAt(Table& table, std::size_t index, Field field) {
    return index < table.size() ? &(table[index].*field) : nullptr;
}

// Assigns the parsed item to `target` (when the table has it); false when the item is bad.
template <class T, class Value>
bool Assign(const std::optional<Value>& item, T* target) {
    if (!item) return false;
    if (target) *target = *item;
    return true;
}

}  // namespace

std::string EncodeArchive(const ManagerVars& vars) {
    const auto& player = vars.playerConfig;
    ArchiveWriter out;
    for (std::size_t i = 0; i < kSavedSkins; ++i) {
        const bool* lock = FieldAt(player.skinInfos, i, &ManagerVars::SkinInfo::isLock);
        out.Add(lock ? *lock : true);
    }
    out.NextGroup();
    out.Add(vars.signConfig.isSign);
    out.Add(std::string_view(vars.signConfig.signDay));
    out.Add(vars.signConfig.signDayCount);
    out.NextGroup();
    for (std::size_t i = 0; i < kSavedHulkSkills; ++i) {
        const bool* lock = FieldAt(player.skillInfos_Hulk, i, &ManagerVars::SkillInfo::isLock);
        out.Add(lock ? *lock : true);
    }
    out.NextGroup();
    out.Add(player.coin);
    out.Add(player.maxMessionLevel);
    out.NextGroup();
    for (std::size_t i = 0; i < kSavedAchievements; ++i) {
        const bool* got = FieldAt(vars.achievementInfos, i, &ManagerVars::AchievementInfo::isGet);
        out.Add(got ? *got : false);
    }
    return out.Text();
}

bool DecodeArchive(std::string_view text, ManagerVars& vars) {
    const ArchiveReader in(text);
    auto& player = vars.playerConfig;
    for (std::size_t i = 0; i < kSavedSkins; ++i) {
        if (!Assign(in.Bool(kSkins, i),
                    FieldAt(player.skinInfos, i, &ManagerVars::SkinInfo::isLock))) {
            return false;
        }
    }
    if (!Assign(in.Bool(kSign, 0), &vars.signConfig.isSign)) return false;
    if (!Assign(in.Text(kSign, 1), &vars.signConfig.signDay)) return false;
    if (!Assign(in.Int(kSign, 2), &vars.signConfig.signDayCount)) return false;
    for (std::size_t i = 0; i < kSavedHulkSkills; ++i) {
        if (!Assign(in.Bool(kHulkSkills, i),
                    FieldAt(player.skillInfos_Hulk, i, &ManagerVars::SkillInfo::isLock))) {
            return false;
        }
    }
    if (!Assign(in.Int(kProgress, 0), &player.coin)) return false;
    if (!Assign(in.Int(kProgress, 1), &player.maxMessionLevel)) return false;
    for (std::size_t i = 0; i < kSavedAchievements; ++i) {
        if (!Assign(in.Bool(kAchievements, i),
                    FieldAt(vars.achievementInfos, i, &ManagerVars::AchievementInfo::isGet))) {
            return false;
        }
    }
    return true;
}

void StoreArchive(const ManagerVars& vars, engine::PrefsStore& prefs) {
    prefs.SetString(kSaveArchiveKey, EncodeArchive(vars));
}

void RestoreArchive(ManagerVars& vars, const engine::PrefsStore& prefs) {
    if (!prefs.HasKey(kSaveArchiveKey)) return;
    const std::string stored = prefs.GetString(kSaveArchiveKey);
    if (!DecodeArchive(stored, vars)) {
        engine::Log::Warn("save archive \"{}\" is damaged: restored up to its first bad item",
                          stored);
    }
}
