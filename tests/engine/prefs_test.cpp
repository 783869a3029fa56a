// The prefs store: values, an unreadable file, and a writer killed mid-write.
#include "tests/engine/engine_fixture.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace enginetest {
namespace {

// Tests of a store that keeps string values by key in a JSON file inside the test's own folder. A
// PrefsStore reads the file when it is constructed, so broken content is written first, and the
// warning and the kept copy are checked afterwards. Reopening the file, or parsing its raw text,
// shows what reached the disk and not just what the store holds in memory. The last test kills a
// child process during its writes to check that the file stays complete.
class PrefsTest : public EngineTest {
  protected:
    std::filesystem::path File() const { return Root() / "prefs.json"; }
};

TEST_F(PrefsTest, ValuesSurviveReopening) {
    {
        // The inner scope ends this store before the file is opened again, so the second one can
        // learn the values only from disk.
        engine::PrefsStore prefs(File());
        EXPECT_FALSE(prefs.HasKey("archiveSign"));
        EXPECT_EQ(prefs.GetString("archiveSign", "none"), "none");
        EXPECT_TRUE(prefs.SetString("archiveSign", "{\"coin\":5}"));
        EXPECT_TRUE(prefs.SetString("archiveFight", "存档"));
        EXPECT_TRUE(prefs.DeleteKey("archiveFight"));
    }
    engine::PrefsStore again(File());
    EXPECT_TRUE(again.HasKey("archiveSign"));
    EXPECT_EQ(again.GetString("archiveSign"), "{\"coin\":5}");
    EXPECT_FALSE(again.HasKey("archiveFight"));
    // Reads the file without the store: the deleted key must be gone from the text itself, not
    // merely hidden.
    const auto saved = nlohmann::json::parse(*engine::ReadFileText(File()));
    EXPECT_EQ(saved, nlohmann::json({{"archiveSign", "{\"coin\":5}"}}));
}

TEST_F(PrefsTest, UnreadableFileIsKeptAsideAndTheStoreStartsEmpty) {
    // Each unreadable file is kept; a later one does not replace an earlier one.
    const struct {
        // Three ways to be unreadable: broken JSON, valid JSON that is not an object, and an
        // object whose only value is not a string.
        const char* text;
        const char* keptAs;
    } cases[] = {{"{not json", ".bad"}, {"[1, 2]", ".bad.2"}, {R"({"archiveSign": 5})", ".bad.3"}};
    for (const auto& c : cases) {
        // The temporary stream closes at the end of this statement, so the whole text is on disk
        // before the store opens it.
        std::ofstream(File()) << c.text;
        engine::LogCapture log;
        engine::PrefsStore prefs(File());
        EXPECT_FALSE(prefs.HasKey("archiveSign"));
        EXPECT_EQ(log.Count(engine::LogLevel::Warn), 1) << c.text;
        // The store can still be written after a bad start. This creates a new prefs file, which
        // the next case overwrites with its own broken text.
        EXPECT_TRUE(prefs.SetString("archiveSign", "new"));
        EXPECT_EQ(engine::ReadFileText(File().string() + c.keptAs), c.text);
    }
    EXPECT_EQ(engine::ReadFileText(File().string() + ".bad"), "{not json");
}

TEST_F(PrefsTest, KeptCopiesAreNumberedOnAndNeverReplaced) {
    // A thousand earlier copies: the next broken file goes on numbering, for both ways of
    // keeping it (moved when unreadable, copied when only some values are dropped).
    const std::string base = File().string() + ".bad";
    std::ofstream(base) << "copy 1";
    // The first copy has no number, so the names run from ".bad" and ".bad.2" to ".bad.1000", and
    // the next free one is 1001.
    for (int n = 2; n <= 1000; ++n) std::ofstream(base + "." + std::to_string(n)) << "copy " << n;
    for (const auto& [text, keptAs] :
         {std::pair{"{broken", ".1001"}, std::pair{R"({"archiveSign": "x", "n": 1})", ".1002"}}) {
        std::ofstream(File()) << text;
        engine::LogCapture log;
        engine::PrefsStore prefs(File());
        EXPECT_TRUE(log.Contains(base + keptAs)) << text;
        EXPECT_EQ(engine::ReadFileText(base + keptAs), text);
    }
    // The first and the last of the old copies are checked, the two most likely to be overwritten
    // by wrong numbering.
    EXPECT_EQ(engine::ReadFileText(base), "copy 1");
    EXPECT_EQ(engine::ReadFileText(base + ".1000"), "copy 1000");
}

TEST_F(PrefsTest, ValuesThatAreNotStringsCostNoOtherKey) {
    const std::string text =
        R"({"archiveSign": "True-False", "volume": 0.5, "archiveFight": null})";
    std::ofstream(File()) << text;
    engine::LogCapture log;
    engine::PrefsStore prefs(File());
    EXPECT_EQ(prefs.GetString("archiveSign"), "True-False");
    EXPECT_FALSE(prefs.HasKey("volume"));
    // The keys are listed in alphabetical order, although "volume" comes first in the file.
    EXPECT_TRUE(log.Contains("\"archiveFight\", \"volume\" are not strings"));
    EXPECT_EQ(engine::ReadFileText(File().string() + ".bad"), text) << "the whole file is kept";
    EXPECT_TRUE(prefs.SetString("archiveFight", "1"));
    // The next write drops the values that were not strings from the live file, so "volume"
    // survives only in the kept copy.
    EXPECT_EQ(nlohmann::json::parse(*engine::ReadFileText(File())),
              nlohmann::json({{"archiveSign", "True-False"}, {"archiveFight", "1"}}));
}

TEST_F(PrefsTest, WriterKilledMidWriteLeavesAnOldOrNewCompleteValue) {
    // Long values make each write take a while, so kills land inside writes.
    const std::string padding(256 * 1024, 'x');
    for (int round = 0; round < 6; ++round) {
        {
            // Puts a complete value in place first, so the check holds even if the child is killed
            // before its first write finishes.
            engine::PrefsStore seed(File());
            seed.SetString("archiveSign", "0:" + padding);
        }
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            engine::PrefsStore prefs(File());
            // The loop has no end, so the child leaves only by the kill and never returns into the
            // test framework's code.
            for (int i = 1;; ++i) prefs.SetString("archiveSign", std::to_string(i) + ":" + padding);
        }
        // The waits grow from 5 ms to 40 ms over the six rounds, so the kills land at different
        // moments of a write.
        usleep(static_cast<useconds_t>(5000 + round * 7000));
        kill(child, SIGKILL);
        int status = 0;
        // Waits until the child is really gone, so nothing is still writing when the file is
        // opened below.
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        engine::LogCapture log;
        engine::PrefsStore after(File());
        // No warning means that the file parsed: a half-written one would have been set aside as
        // unreadable.
        EXPECT_EQ(log.Count(engine::LogLevel::Warn), 0) << "round " << round;
        const std::string value = after.GetString("archiveSign");
        const size_t colon = value.find(':');
        ASSERT_NE(colon, std::string::npos) << "round " << round;
        // The number before the colon depends on timing and may be 0 or any later one. The padding
        // must be whole, which rules out a cut or mixed value.
        EXPECT_EQ(value.substr(colon + 1), padding) << "round " << round;
    }
}

}  // namespace
}  // namespace enginetest
