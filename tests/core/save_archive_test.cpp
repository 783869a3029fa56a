/*
 * Tests the text form of the save: encoding the game's tables, decoding text back into them, and
 * the restore and store steps that work on a prefs store. Decoding changes the tables it is given
 * and reports whether the text was complete, so each test starts from known values and reads the
 * outcome by encoding again. The last test needs restore before store, because restoring is what
 * detects a damaged value and copies it aside.
 */
#include "core/save_archive.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/manager_vars.hpp"
#include "platform/engine/file_io.h"
#include "platform/engine/log.h"
#include "platform/engine/prefs.h"

namespace {

// The saved tables at their smallest sizes, every skin and skill locked, nothing collected.
ManagerVars FreshVars() {
    ManagerVars vars;
    vars.playerConfig.skinInfos.resize(4);
    vars.playerConfig.skillInfos_Hulk.resize(4);
    vars.achievementInfos.resize(3);
    for (auto& skin : vars.playerConfig.skinInfos) skin.isLock = true;
    for (auto& skill : vars.playerConfig.skillInfos_Hulk) skill.isLock = true;
    for (auto& achievement : vars.achievementInfos) achievement.isGet = false;
    vars.signConfig = {};
    vars.signConfig.signDay = "2020:01:01";
    // This and the other odd values here differ from a zeroed record, so a field that kept its
    // value can be told from one that was reset.
    vars.signConfig.signDayCount = 9;
    vars.playerConfig.coin = 77;
    vars.playerConfig.maxMessionLevel = 1;
    return vars;
}

// The encoding of FreshVars; the two must change together, since the malformed cases below take
// their kept values from it.
constexpr const char* kFresh =
    "True-True-True-True_False-2020:01:01-9_True-True-True-True_77-1_"
    "False-False-False";

TEST(SaveArchive, EncodesTheSavedFieldsInOrder) {
    ManagerVars vars = FreshVars();
    EXPECT_EQ(EncodeArchive(vars), kFresh);

    vars.playerConfig.skinInfos[0].isLock = false;
    // Clears the old date and count first, so only the values set below can reach the text.
    vars.signConfig = {};
    vars.signConfig.isSign = true;
    vars.signConfig.signDay = "2024:05:01";
    vars.signConfig.signDayCount = 3;
    vars.playerConfig.skillInfos_Hulk[0].isLock = false;
    vars.playerConfig.coin = 1500;
    vars.playerConfig.maxMessionLevel = 2;
    vars.achievementInfos[0].isGet = true;
    EXPECT_EQ(
        EncodeArchive(vars),
        "False-True-True-True_True-2024:05:01-3_False-True-True-True_1500-2_True-False-False");
}

TEST(SaveArchive, EmptyDateRoundTrips) {
    ManagerVars vars = FreshVars();
    vars.signConfig = {};
    vars.signConfig.signDay = "";
    vars.playerConfig.coin = 0;
    vars.playerConfig.maxMessionLevel = 0;
    const std::string text = EncodeArchive(vars);
    // The empty date leaves two dashes side by side, which keeps the day count in third place in
    // its group.
    EXPECT_EQ(text, "True-True-True-True_False--0_True-True-True-True_0-0_False-False-False");

    // Starts from a non-empty date and a count of 9, so the empty date and the 0 must really be
    // written over them.
    ManagerVars restored = FreshVars();
    EXPECT_TRUE(DecodeArchive(text, restored));
    EXPECT_FALSE(restored.signConfig.isSign);
    EXPECT_EQ(restored.signConfig.signDay, "");
    EXPECT_EQ(restored.signConfig.signDayCount, 0);
    EXPECT_EQ(EncodeArchive(restored), text);
}

TEST(SaveArchive, RestoresAStoredValue) {
    ManagerVars vars = FreshVars();
    // Unlocks the skins first; they start locked, and the True items in the text would otherwise
    // prove nothing.
    for (auto& skin : vars.playerConfig.skinInfos) skin.isLock = false;
    ASSERT_TRUE(DecodeArchive(
        "True-True-True-True_False-2023:12:31-7_True-True-True-True_250-4_False-True-False", vars));
    EXPECT_EQ(vars.playerConfig.coin, 250);
    EXPECT_EQ(vars.playerConfig.maxMessionLevel, 4);
    EXPECT_EQ(vars.signConfig.signDayCount, 7);
    EXPECT_EQ(vars.signConfig.signDay, "2023:12:31");
    for (const auto& skin : vars.playerConfig.skinInfos) EXPECT_TRUE(skin.isLock);
    for (const auto& skill : vars.playerConfig.skillInfos_Hulk) EXPECT_TRUE(skill.isLock);
    EXPECT_FALSE(vars.achievementInfos[0].isGet);
    EXPECT_TRUE(vars.achievementInfos[1].isGet);
    EXPECT_FALSE(vars.achievementInfos[2].isGet);
}

// A bad value restores every item that parses, each in its place between the separators; a bad
// or missing item keeps its field. The result is shown as the archive that the next store would
// write, starting from kFresh.
struct Malformed {
    const char* stored;
    // What DecodeArchive must return: false as soon as one expected item is bad or missing, even
    // though the good ones are restored.
    bool complete;
    // The tables after decoding, as archive text.
    const char* after;
};

TEST(SaveArchive, MalformedValuesRestoreEveryGoodItem) {
    // Numbers are taken whole or not at all. 2147483648 is one above the largest int, so the day
    // count stays 9 while the date beside it is restored; "12a" is not read as 12, so the coin
    // stays 77; the empty item in "300-" leaves the level at 1. The date is free text, so "d" and
    // "x" are accepted.
    const Malformed cases[] = {
        {"", false, kFresh},
        {"garbage", false, kFresh},
        {"False-False", false,
         "False-False-True-True_False-2020:01:01-9_True-True-True-True_77-1_False-False-False"},
        {"False-False-False-False", false,
         "False-False-False-False_False-2020:01:01-9_True-True-True-True_77-1_False-False-False"},
        {"Yes-False-False-False_True-d-1_False-False-False-False_5-5_True-True-True", false,
         "True-False-False-False_True-d-1_False-False-False-False_5-5_True-True-True"},
        {"tRUE-false-FALSE-True_true-2021:02:03-4_false-TRUE-true-True_5-6_true-False-TRUE", true,
         "True-False-False-True_True-2021:02:03-4_False-True-True-True_5-6_True-False-True"},
        {"False-False-False-False_True-2021:02:03-2147483648_False-False-False-False_5-6_True-"
         "True-True",
         false,
         "False-False-False-False_True-2021:02:03-9_False-False-False-False_5-6_True-True-True"},
        {"False-False-False-False_True-x-1_False-False-False-False_99999999999-6_True-True-True",
         false, "False-False-False-False_True-x-1_False-False-False-False_77-6_True-True-True"},
        {"False-False-False-False_True-x-1_False-False-False-False_12a-6_True-True-True", false,
         "False-False-False-False_True-x-1_False-False-False-False_77-6_True-True-True"},
        {"False-False-False-False_True-x-1_False-False-False-False_300-_True-True-True", false,
         "False-False-False-False_True-x-1_False-False-False-False_300-1_True-True-True"},
        {"False-False-False-False_True-x-1_False-False-False-False_300-2_True-True", false,
         "False-False-False-False_True-x-1_False-False-False-False_300-2_True-True-False"},
        // Extra items and groups are ignored; white space and a plus sign still parse.
        {"False-False-False-False-True_True-x-1-9_False-False-False-False_ +300 -2_True-True-True_"
         "extra\n",
         true, "False-False-False-False_True-x-1_False-False-False-False_300-2_True-True-True"},
        {"False-False-False-False_True-x-2147483647_False-False-False-False_2147483647-0_True-"
         "True-True\n",
         true,
         "False-False-False-False_True-x-2147483647_False-False-False-False_2147483647-0_True-"
         "True-True"},
    };
    for (const Malformed& c : cases) {
        // Fresh tables for each case, because decoding leaves unrestored fields as they were and
        // an earlier case would show through.
        ManagerVars vars = FreshVars();
        EXPECT_EQ(DecodeArchive(c.stored, vars), c.complete) << c.stored;
        const std::string next = EncodeArchive(vars);
        EXPECT_EQ(next, c.after) << c.stored;
        // What the next store writes always restores completely.
        ManagerVars again = FreshVars();
        // Guards against damage that renews itself: after one restore and store, the next start
        // must find nothing wrong.
        EXPECT_TRUE(DecodeArchive(next, again)) << next;
    }
}

TEST(SaveArchive, StoreKeepsTheLayoutWhateverTheFieldsHold) {
    ManagerVars vars = FreshVars();
    // A dash or underscore inside the date would shift the items after it, so both are written as
    // colons. Negative numbers are written as 0 for the same reason: their minus sign is the item
    // separator.
    vars.signConfig.signDay = "2024-05_01";
    vars.signConfig.signDayCount = -3;
    vars.playerConfig.maxMessionLevel = -1;
    EXPECT_EQ(EncodeArchive(vars),
              "True-True-True-True_False-2024:05:01-0_True-True-True-True_77-0_False-False-False");
}

TEST(SaveArchive, ShortTablesAreSkippedNotOverrun) {
    ManagerVars vars = FreshVars();
    // Two skins take the first two of the four flags, and the empty reward table takes none. The
    // result is still true, because it judges the text and not the size of the tables; the groups
    // after the short table land in their places.
    vars.playerConfig.skinInfos.resize(2);
    vars.achievementInfos.clear();
    EXPECT_TRUE(DecodeArchive(
        "False-False-False-False_True-x-1_False-False-False-False_300-2_True-True-True", vars));
    EXPECT_FALSE(vars.playerConfig.skinInfos[1].isLock);
    EXPECT_EQ(vars.playerConfig.coin, 300);
}

// A damaged save is copied aside before the next store replaces it, and said once.
TEST(SaveArchive, DamagedValueIsKeptAsideBeforeItIsReplaced) {
    namespace fs = std::filesystem;
    const fs::path dir =
        fs::temp_directory_path() / ("herocity-damaged-save-" + std::to_string(::getpid()));
    // Clears what an earlier run with the same process id may have left, since old copies would
    // change the names checked below.
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The accented letter spoils a flag and also shows that the copy keeps text outside ASCII
    // unchanged.
    const std::string damaged = "False-True-Tru\u00e9_True-2024:05:01-3_x";
    const std::string second = "False-False-False-False_zz";
    for (const std::string& stored : {damaged, second}) {
        // A new store on the same file each time, like a new start of the game.
        engine::PrefsStore prefs(dir / "prefs.json");
        ASSERT_TRUE(prefs.SetString(kSaveArchiveKey, stored));
        ManagerVars vars = FreshVars();
        // Must exist before the restore, so that it catches the one line logged for each damaged
        // value.
        engine::LogCapture log;
        RestoreArchive(vars, prefs);
        EXPECT_EQ(log.Lines().size(), 1u) << stored;
        EXPECT_TRUE(log.Contains("save archive is damaged")) << stored;
        StoreArchive(vars, prefs);
        // The copy is already made, so the well-formed archive may now replace the damaged text.
        EXPECT_EQ(prefs.GetString(kSaveArchiveKey), EncodeArchive(vars));
    }
    EXPECT_EQ(engine::ReadFileText(dir / "archiveSign.bad"), damaged);
    // The second damaged save takes a new name, so the first copy is not overwritten.
    EXPECT_EQ(engine::ReadFileText(dir / "archiveSign.bad.2"), second);
    fs::remove_all(dir);

    // Where no copy can be made, the damaged value is not replaced in this run.
    engine::LogCapture quiet;
    // The parent folder was removed above, so neither the prefs file nor a copy beside it can be
    // written.
    engine::PrefsStore nowhere(dir / "missing" / "prefs.json");
    nowhere.SetString(kSaveArchiveKey, damaged);  // kept in memory only
    ManagerVars vars = FreshVars();
    RestoreArchive(vars, nowhere);
    StoreArchive(vars, nowhere);
    // StoreArchive leaves the value alone after the copy failed in RestoreArchive; replacing it
    // would lose the player's text for good.
    EXPECT_EQ(nowhere.GetString(kSaveArchiveKey), damaged);
    EXPECT_TRUE(quiet.Contains("it is not replaced in this run"));
}

}  // namespace
