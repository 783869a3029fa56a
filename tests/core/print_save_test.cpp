// End to end: `herocity --data-dir DIR --print-save` on prefs files written by hand.
#include <gtest/gtest.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct ProcessResult {
    // Stays -1 when the pipe cannot be opened, and is set to -1 when the process does not exit
    // normally, so it never looks like success.
    int exitCode = -1;
    std::string out;
};

// Gives each test its own data folder and runs the real program on it through a shell. The helpers
// write a prefs file by hand, run the game, and read back its output, its exit code and what it
// left in the folder.
class PrintSaveTest : public ::testing::Test {
  protected:
    PrintSaveTest() {
        static int counter = 0;
        // The process id keeps test processes running at the same time apart, and the counter
        // keeps the tests within one process apart.
        dir_ =
            fs::temp_directory_path() / ("herocity-print-save-test-" + std::to_string(::getpid()) +
                                         "-" + std::to_string(counter++));
        fs::create_directories(dir_);
    }
    ~PrintSaveTest() override {
        // The error_code overload reports a failed removal without throwing; an exception leaving
        // a destructor would end the whole test program.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Runs the game with these options on this test's data folder; `out` gets stdout, and
    // stderr too when `withErrors`.
    ProcessResult Herocity(const std::string& options, bool withErrors = false) {
        // The paths are quoted for the shell, while the options are left bare so that one string
        // can carry several arguments. Without withErrors, stderr is dropped so that log lines
        // cannot mix with the JSON on stdout.
        const std::string command = std::string("'") + HEROCITY_BINARY_DIR +
                                    "/herocity' --data-dir '" + dir_.string() + "' " + options +
                                    (withErrors ? " 2>&1" : " 2>/dev/null");
        ProcessResult run;
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe) return run;
        std::array<char, 4096> buffer;
        // Reads to the end of the output before closing the pipe, since the child may block or be
        // cut off while it still has text to write.
        while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) {
            run.out.append(buffer.data(), n);
        }
        const int status = ::pclose(pipe);
        // The exit code is only meaningful after a normal exit; a process killed by a signal gives
        // -1.
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return run;
    }

    ProcessResult PrintSave() { return Herocity("--print-save"); }

    // Runs on a prefs file holding `prefsText` and checks the run left the folder as it was.
    json PrintSaveOn(const std::string& prefsText) {
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the game starts. Binary mode keeps the bytes exact for the comparison after the
        // run.
        std::ofstream(dir_ / "prefs.json", std::ios::binary) << prefsText;
        const ProcessResult run = PrintSave();
        EXPECT_EQ(run.exitCode, 0);
        // Exactly one entry means that the inspection left no log, no temporary file and no copy
        // of a damaged save.
        EXPECT_EQ(FolderListing(), "prefs.json;");
        EXPECT_EQ(ReadPrefs(), prefsText);
        return Parse(run.out);
    }

    json PrintSaveWithArchive(const std::string& archive) {
        return PrintSaveOn(json{{"archiveSign", archive}}.dump());
    }

    static json Parse(const std::string& out) {
        // The save must be a single line of output, so scripts can read it as one record.
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
        // With exceptions off, bad JSON gives a discarded value, which fails the is_object check
        // and prints the output instead of aborting the test.
        json parsed = json::parse(out, nullptr, false);
        EXPECT_TRUE(parsed.is_object()) << out;
        return parsed;
    }

    // A folder is listed in no particular order, so comparing this text is only reliable for an
    // empty folder or a single entry.
    std::string FolderListing() const {
        std::string names;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            names += entry.path().filename().string() + ";";
        }
        return names;
    }

    std::string ReadPrefs() const {
        std::ifstream in(dir_ / "prefs.json", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path dir_;
};

// The printed fields in the order in which they must appear.
const char* const kKeys[] = {
    "archiveSign",
    "skinInfos.isLock",
    "signConfig.isSign",
    "signConfig.signDay",
    "signConfig.signDayCount",
    "skillInfos_Hulk.isLock",
    "playerConfig.coin",
    "playerConfig.maxMessionLevel",
    "achievementInfos.isGet",
};

TEST_F(PrintSaveTest, FirstRunShowsTheAuthoredValuesAndStoresNothing) {
    const ProcessResult run = PrintSave();
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(FolderListing(), "");
    const json save = Parse(run.out);
    std::vector<std::string> keys;
    // The plain json type sorts its keys, which would hide the order of the output; ordered_json
    // keeps it.
    const auto inOrder = nlohmann::ordered_json::parse(run.out);
    for (auto item = inOrder.begin(); item != inOrder.end(); ++item) keys.push_back(item.key());
    EXPECT_EQ(keys, std::vector<std::string>(std::begin(kKeys), std::end(kKeys)));
    EXPECT_EQ(save["skinInfos.isLock"].size(), 4u);
    EXPECT_EQ(save["skillInfos_Hulk.isLock"].size(), 4u);
    EXPECT_EQ(save["achievementInfos.isGet"].size(), 3u);
    // Feeding the printed archive back in must give the same save, so the authored values survive
    // a round trip through the text.
    EXPECT_EQ(PrintSaveWithArchive(save["archiveSign"]), save);
}

TEST_F(PrintSaveTest, ShowsAStoredArchive) {
    // Underscores separate the groups and dashes the items within them: skin locks; signed flag,
    // date and day count; skill locks; coin and mission level; collected rewards. The date uses
    // colons because a dash would split it into several items.
    const json first = PrintSaveWithArchive(
        "False-True-True-True_True-2024:05:01-3_False-True-True-True_1500-2_True-False-False");
    EXPECT_EQ(
        first["archiveSign"],
        "False-True-True-True_True-2024:05:01-3_False-True-True-True_1500-2_True-False-False");
    EXPECT_EQ(first["skinInfos.isLock"], json::parse("[false, true, true, true]"));
    EXPECT_EQ(first["signConfig.isSign"], true);
    EXPECT_EQ(first["signConfig.signDay"], "2024:05:01");
    EXPECT_EQ(first["signConfig.signDayCount"], 3);
    EXPECT_EQ(first["skillInfos_Hulk.isLock"], json::parse("[false, true, true, true]"));
    EXPECT_EQ(first["playerConfig.coin"], 1500);
    EXPECT_EQ(first["playerConfig.maxMessionLevel"], 2);
    EXPECT_EQ(first["achievementInfos.isGet"], json::parse("[true, false, false]"));

    const json second = PrintSaveWithArchive(
        "True-True-True-True_False-2023:12:31-7_True-True-True-True_250-4_False-True-False");
    EXPECT_EQ(second["skinInfos.isLock"], json::parse("[true, true, true, true]"));
    EXPECT_EQ(second["signConfig.signDay"], "2023:12:31");
    EXPECT_EQ(second["signConfig.signDayCount"], 7);
    EXPECT_EQ(second["playerConfig.coin"], 250);
    EXPECT_EQ(second["playerConfig.maxMessionLevel"], 4);
    EXPECT_EQ(second["achievementInfos.isGet"], json::parse("[false, true, false]"));

    // Flags are read in any letter case and written back capitalised. The two dashes in a row
    // enclose an empty date, which is a valid value and not a missing item.
    const json empty = PrintSaveWithArchive(
        "true-TRUE-true-true_false--0_true-true-true-true_0-0_false-false-false");
    EXPECT_EQ(empty["archiveSign"],
              "True-True-True-True_False--0_True-True-True-True_0-0_False-False-False");
    EXPECT_EQ(empty["signConfig.signDay"], "");
}

TEST_F(PrintSaveTest, DamagedArchiveShowsEveryItemThatRestores) {
    // The expected saves below are built as differences from the authored one, so the cases need
    // no knowledge of what the assets hold.
    const json authored = Parse(PrintSave().out);
    const json noLocks = json::parse("[false, false, false, false]");
    json twoSkins = authored["skinInfos.isLock"];
    // An archive that ends early restores just the items present: "False-False" sets the first two
    // skins and leaves the other two authored.
    twoSkins[0] = twoSkins[1] = false;
    json firstReward = authored["achievementInfos.isGet"];
    firstReward[0] = true;
    const json signedIn = {{"skinInfos.isLock", noLocks},
                           {"signConfig.isSign", true},
                           {"signConfig.signDay", "2021:02:03"}};
    // These cases spoil only the coin, so the coin is absent here and stays authored. 99999999999
    // does not fit an int, and in the group "-6" the coin is empty and 6 is the mission level, not
    // a negative number.
    json skills = signedIn;
    skills["signConfig.signDayCount"] = 2;
    skills["skillInfos_Hulk.isLock"] = noLocks;
    skills["playerConfig.maxMessionLevel"] = 6;
    skills["achievementInfos.isGet"] = json::parse("[true, true, true]");
    json noCount = skills;
    // The day count in this case is "x". Erasing the key, rather than setting a value, leaves the
    // authored count in place at the update.
    noCount.erase("signConfig.signDayCount");
    noCount["playerConfig.coin"] = 5;
    json progress = skills;
    progress["playerConfig.coin"] = 5;
    // For "True-Yes-True" the first and third rewards are restored and the middle one keeps its
    // authored value.
    json twoRewards = firstReward;
    twoRewards[2] = true;
    progress["achievementInfos.isGet"] = twoRewards;

    struct Case {
        const char* archive;
        json restored;  // the fields that differ from the authored ones
    };
    const Case cases[] = {
        {"", json::object()},
        {"Yes", json::object()},
        {"False-False", {{"skinInfos.isLock", twoSkins}}},
        {"False-False-False-False", {{"skinInfos.isLock", noLocks}}},
        // A bad item is skipped; the items after it are still in their places.
        {"False-False-False-False_True-2021:02:03-x_False-False-False-False_5-6_True-True-True",
         noCount},
        {"False-False-False-False_True-2021:02:03-2_False-False-False-False_99999999999-6_True-"
         "True-True",
         skills},
        {"False-False-False-False_True-2021:02:03-2_False-False-False-False_-6_True-True-True",
         skills},
        {"False-False-False-False_True-2021:02:03-2_False-False-False-False_5-6_True-Yes-True",
         progress},
    };
    for (const Case& c : cases) {
        json expected = authored;
        // update replaces the keys named by the case and keeps the others, so a field that should
        // not have been restored shows up as a difference.
        expected.update(c.restored);
        json save = PrintSaveWithArchive(c.archive);
        const json again = PrintSaveWithArchive(save["archiveSign"]);
        // What the next store would write is well formed: it shows the same save again.
        EXPECT_EQ(again, save) << c.archive;
        // The archive text is left out because the cases do not spell it out; the check above has
        // already shown that it stands for the same fields.
        save.erase("archiveSign");
        expected.erase("archiveSign");
        EXPECT_EQ(save, expected) << c.archive;
    }
}

TEST_F(PrintSaveTest, UnreadablePrefsFileShowsTheAuthoredValuesAndStaysInPlace) {
    const json authored = Parse(PrintSave().out);
    // Three ways to have no usable archive: text that is not JSON, a number where a string
    // belongs, and a file without the key. The helper also checks that the file's bytes are
    // unchanged.
    EXPECT_EQ(PrintSaveOn("not json at all"), authored);
    EXPECT_EQ(PrintSaveOn(R"({"archiveSign": 5})"), authored);
    EXPECT_EQ(PrintSaveOn(R"({"archiveFight": "1-2-3"})"), authored);
}

// The first scene holds a GameManager: it restores the archive at start and stores it at quit.
TEST_F(PrintSaveTest, HeadlessRunRestoresAndStoresTheArchive) {
    ASSERT_EQ(Herocity("--headless --frames 3").exitCode, 0);
    // Runs after the game has stored, so it reads that new archive; the next check shows that it
    // prints back as the same text.
    const json authored = Parse(PrintSave().out);
    EXPECT_EQ(json::parse(ReadPrefs())["archiveSign"], authored["archiveSign"]);

    const std::string stored =
        "False-True-True-True_True-2024:05:01-3_False-True-True-True_1500-2_True-False-False";
    std::ofstream(dir_ / "prefs.json") << json{{"archiveSign", stored}}.dump();
    ASSERT_EQ(Herocity("--headless --frames 3").exitCode, 0);
    // A complete archive passes through restore and store without a change.
    EXPECT_EQ(json::parse(ReadPrefs())["archiveSign"], stored);

    // A damaged value comes back whole: the good part restored, the rest authored.
    std::ofstream(dir_ / "prefs.json") << json{{"archiveSign", "False-False-False-False_x"}}.dump();
    ASSERT_EQ(Herocity("--headless --frames 3").exitCode, 0);
    // Only the first group of that archive parses; "x" is no flag and everything after it is
    // missing.
    json expected = authored;
    expected["skinInfos.isLock"] = json::parse("[false, false, false, false]");
    expected.erase("archiveSign");
    json save = Parse(PrintSave().out);
    save.erase("archiveSign");
    EXPECT_EQ(save, expected);
}

std::size_t Occurrences(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    // Moves on by one character, so overlapping matches would count too.
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The damaged text is kept aside before the run stores over it, the log says so once, and the
// next run keeps that log as log.old.txt.
TEST_F(PrintSaveTest, DamagedSaveIsKeptAsideAndThePreviousLogStays) {
    // The day count "x" and the groups missing after "1" make this damaged, though the locks and
    // the date still restore.
    const std::string damaged = "False-False-False-False_True-2024:05:01-x_1";
    std::ofstream(dir_ / "prefs.json") << json{{"archiveSign", damaged}}.dump();
    ASSERT_EQ(Herocity("--headless --frames 3").exitCode, 0);
    std::ifstream keptFile(dir_ / "archiveSign.bad", std::ios::binary);
    // The extra parentheses keep this from being read as a function declaration.
    const std::string kept((std::istreambuf_iterator<char>(keptFile)), {});
    EXPECT_EQ(kept, damaged);
    // The run stored a well-formed archive in its place, which makes the copy the one place where
    // the damaged text remains.
    EXPECT_NE(json::parse(ReadPrefs())["archiveSign"], damaged);
    std::ifstream firstLog(dir_ / "log.txt");
    const std::string first((std::istreambuf_iterator<char>(firstLog)), {});
    EXPECT_EQ(Occurrences(first, "save archive is damaged"), 1u) << first;
    EXPECT_EQ(Occurrences(first, "archiveSign.bad"), 1u) << first;

    ASSERT_EQ(Herocity("--headless --frames 3").exitCode, 0);
    std::ifstream oldLog(dir_ / "log.old.txt");
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(oldLog)), {}), first);
    // The second run read the repaired archive, so it had nothing to set aside and made no second
    // copy.
    EXPECT_FALSE(fs::exists(dir_ / "archiveSign.bad.2"));
}

// A prefs file that is there but cannot be read, or a data folder that is a file, is an error,
// not a fresh save.
TEST_F(PrintSaveTest, UnreadablePrefsOrDataFolderFailsTheInspection) {
    // A folder named prefs.json exists but cannot be read as a file, and this holds whatever
    // rights the tests run with.
    fs::create_directories(dir_ / "prefs.json");
    ProcessResult run = Herocity("--print-save", true);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.out.find("prefs.json is a folder"), std::string::npos) << run.out;
    // Both streams were captured, so no part of a save was printed along with the error. Showing
    // authored values here would look like a fresh save.
    EXPECT_EQ(run.out.find("archiveSign"), std::string::npos) << run.out;

    const fs::path file = dir_ / "plain-file";
    std::ofstream(file) << "x";
    // Built by hand because the helper always passes this test's own folder as the data folder.
    const std::string command = std::string("'") + HEROCITY_BINARY_DIR + "/herocity' --data-dir '" +
                                file.string() + "' --print-save >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    // Demands a normal exit with a failure code; a crash does not count as a reported error.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0);
}

// Every save of a run fails (the prefs file cannot be replaced): said once when it happens and
// once at the end.
TEST_F(PrintSaveTest, RunWhoseSavesFailSaysSoOnceAndAtTheEnd) {
    // A folder under this name cannot be opened for writing, so every write fails before it can
    // replace the prefs file. Unlike read-only permissions, this also works for a privileged user.
    fs::create_directories(dir_ / "prefs.json.tmp");  // the atomic write's temporary name
    const ProcessResult run = Herocity("--headless --frames 3", true);
    EXPECT_EQ(Occurrences(run.out, "prefs not saved"), 1u) << run.out;
    EXPECT_EQ(Occurrences(run.out, "of this run failed"), 1u) << run.out;
}

// A configuration asset that cannot be used stops both the game and the inspection, naming the
// field, and leaves the player's save as it was.
TEST_F(PrintSaveTest, BrokenConfigurationStopsTheRunAndKeepsTheSave) {
    const fs::path assets = dir_ / "assets";
    // The edit is made on a copy inside the test folder, so the shared assets stay intact and the
    // destructor removes the copy.
    fs::copy(HEROCITY_ASSET_DIR, assets, fs::copy_options::recursive);
    json manager = json::parse(std::ifstream(assets / "Manager.json"));
    // Removes the fourth skin, leaving 3 where the save layout needs 4.
    manager["playerConfig"]["skinInfos"].erase(3);
    std::ofstream(assets / "Manager.json") << manager.dump();
    // The archive is damaged on purpose: a headless run that got as far as storing would rewrite
    // it, so unchanged bytes show that the run stopped before that.
    const std::string prefs = json{{"archiveSign", "True-True-True-True_x"}}.dump();
    std::ofstream(dir_ / "prefs.json") << prefs;

    for (const std::string mode : {"--print-save", "--headless --frames 3"}) {
        const ProcessResult run = Herocity("--assets '" + assets.string() + "' " + mode, true);
        const std::string& out = run.out;
        EXPECT_EQ(run.exitCode, 1) << mode << ": " << out;
        EXPECT_NE(out.find("at /playerConfig/skinInfos: needs at least 4 entries, has 3"),
                  std::string::npos)
            << mode << ": " << out;
        EXPECT_EQ(ReadPrefs(), prefs) << mode;
    }
}

}  // namespace
