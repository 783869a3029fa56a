#include "core/save_archive.h"

#include <cstddef>

#include "core/archive_text.h"
#include "core/manager_vars.hpp"
#include "platform/engine/file_io.h"
#include "platform/engine/log.h"
#include "platform/engine/prefs.h"

namespace {

// How many entries of each table the archive carries.
constexpr std::size_t kSavedSkins = 4;
constexpr std::size_t kSavedHulkSkills = 4;
constexpr std::size_t kSavedAchievements = 3;
constexpr std::size_t kArchiveItems = kSavedSkins + 3 + kSavedHulkSkills + 2 + kSavedAchievements;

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

bool DecodeArchive(std::string_view text, ManagerVars& vars, std::size_t* restored) {
    const ArchiveReader in(text);
    auto& player = vars.playerConfig;
    // Items are found by their place between separators, so a word that does not parse moves
    // no other item: it is skipped and the rest is still read.
    std::size_t good = 0;
    std::size_t total = 0;
    const auto restore = [&](bool ok) {
        ++total;
        good += ok;
    };
    for (std::size_t i = 0; i < kSavedSkins; ++i)
        restore(Assign(in.Bool(kSkins, i),
                       FieldAt(player.skinInfos, i, &ManagerVars::SkinInfo::isLock)));
    restore(Assign(in.Bool(kSign, 0), &vars.signConfig.isSign));
    restore(Assign(in.Text(kSign, 1), &vars.signConfig.signDay));
    restore(Assign(in.Int(kSign, 2), &vars.signConfig.signDayCount));
    for (std::size_t i = 0; i < kSavedHulkSkills; ++i)
        restore(Assign(in.Bool(kHulkSkills, i),
                       FieldAt(player.skillInfos_Hulk, i, &ManagerVars::SkillInfo::isLock)));
    restore(Assign(in.Int(kProgress, 0), &player.coin));
    restore(Assign(in.Int(kProgress, 1), &player.maxMessionLevel));
    for (std::size_t i = 0; i < kSavedAchievements; ++i)
        restore(Assign(in.Bool(kAchievements, i),
                       FieldAt(vars.achievementInfos, i, &ManagerVars::AchievementInfo::isGet)));
    if (restored) *restored = good;
    return good == total;
}

void StoreArchive(const ManagerVars& vars, engine::PrefsStore& prefs) {
    prefs.SetString(kSaveArchiveKey, EncodeArchive(vars));
}

void RestoreArchive(ManagerVars& vars, engine::PrefsStore& prefs) {
    if (!prefs.HasKey(kSaveArchiveKey)) return;
    const std::string stored = prefs.GetString(kSaveArchiveKey);
    std::size_t restored = 0;
    if (DecodeArchive(stored, vars, &restored)) return;
    // The next store replaces the value, so the damaged text is kept first, byte for byte.
    std::string error;
    const std::filesystem::path kept = engine::KeepNewCopy(
        prefs.File().parent_path() / (std::string(kSaveArchiveKey) + ".bad"), stored, &error);
    if (kept.empty()) {
        prefs.KeepUnchanged(kSaveArchiveKey);
        engine::Log::Error(
            "save archive is damaged ({} of {} items restored) and cannot be kept aside ({}); "
            "it is not replaced in this run",
            restored, kArchiveItems, error);
        return;
    }
    engine::Log::Warn(
        "save archive is damaged: {} of {} items restored, the others keep their values; the "
        "stored text is kept as {}",
        restored, kArchiveItems, kept.string());
}
