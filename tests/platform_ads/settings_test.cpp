/*
 * Checks how settings are built from the shipped defaults and a settings.json in the data folder,
 * using the ad network's section. The fixture points the data folder at an empty place, and
 * Override writes the file and reloads. A wrong value costs only its own key, while a file that
 * can't be parsed changes nothing; both are logged with the file's path.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "platform/ads/local_ad_network.h"
#include "platform/engine/file_io.h"
#include "platform/engine/log.h"
#include "platform/engine/paths.h"
#include "platform/settings/settings.h"

namespace {

namespace fs = std::filesystem;

class SettingsTest : public testing::Test {
  protected:
    void SetUp() override {
        previous_ = engine::DataDir();
        // The process id and test name keep tests that run side by side out of each other's files.
        dir_ = fs::temp_directory_path() /
               ("herocity_settings_" + std::to_string(::getpid()) + "_" +
                std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        engine::SetDataDir(dir_);
        // Reload has to follow SetDataDir, so that settings read from the earlier folder are not
        // used here.
        engine::Settings::Reload();
    }
    void TearDown() override {
        // The old folder is put back before the reload, so later tests in this process don't see
        // these overrides.
        engine::SetDataDir(previous_);
        engine::Settings::Reload();
        fs::remove_all(dir_);
    }
    void Override(const std::string& text) {
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(engine::WriteFileAtomic(dir_ / "settings.json", text));
        engine::Settings::Reload();
    }
    fs::path dir_;

  private:
    fs::path previous_;
};

TEST_F(SettingsTest, DefaultsComeFromTheAssetFile) {
    engine::LogCapture log;
    const auto settings = engine::ReadSettings<engine::LocalAdNetworkSettings>("adNetwork");
    // There is no settings.json here, and that is not an error.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_DOUBLE_EQ(settings.loadSeconds, 0.5);
    ASSERT_FALSE(settings.fillRates.empty());
    EXPECT_FALSE(settings.fillRates[0].unitId.empty());
}

TEST_F(SettingsTest, OverridesApplyKeyByKeyAndBadKeysKeepTheirDefault) {
    Override(R"({"adNetwork": {"loadSeconds": "slow", "seed": 7, "seeed": 8,
                 "fillRates": [{"unitId": "x", "rate": "high"}]}})");
    // The capture starts after Override, so the count below covers what ReadSettings logs.
    engine::LogCapture log;
    const auto settings = engine::ReadSettings<engine::LocalAdNetworkSettings>("adNetwork");
    EXPECT_EQ(settings.seed, 7);
    EXPECT_DOUBLE_EQ(settings.loadSeconds, 0.5);
    // The override list has one entry, so more than one means the default list is still there.
    EXPECT_GT(settings.fillRates.size(), 1u);  // the bad list did not replace the default one
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 3);
    const std::string file = (dir_ / "settings.json").string();
    for (const char* what :
         {"/adNetwork/loadSeconds: expected float", "/adNetwork: unknown field \"seeed\"",
          "/adNetwork/fillRates/0/rate: expected float"})
        EXPECT_TRUE(log.Contains(file + ": at " + std::string(what))) << what;
}

TEST_F(SettingsTest, ValuesOutOfRangeAreRefusedNamingTheField) {
    // 1e308 is a valid double, so it is refused by the range check and not by the parser. The
    // values in range, closeEarlySeconds and seed, still apply.
    Override(R"({"adNetwork": {"loadSeconds": -1, "countdownSeconds": 1e308,
                 "closeEarlySeconds": 2, "defaultFillRate": 1.5, "seed": 3,
                 "fillRates": [{"unitId": "x", "rate": 0.5}, {"unitId": "y", "rate": 7}]}})");
    engine::LogCapture log;
    const auto settings = engine::ReadSettings<engine::LocalAdNetworkSettings>("adNetwork");
    EXPECT_DOUBLE_EQ(settings.loadSeconds, 0.5);
    EXPECT_DOUBLE_EQ(settings.countdownSeconds, 5.0);
    EXPECT_DOUBLE_EQ(settings.closeEarlySeconds, 2.0);
    EXPECT_DOUBLE_EQ(settings.defaultFillRate, 1.0);
    EXPECT_EQ(settings.seed, 3);
    // The override list has two entries, so more than two shows that its good first entry was not
    // taken either.
    ASSERT_GT(settings.fillRates.size(), 2u);  // the list with a bad rate is refused whole
    EXPECT_NE(settings.fillRates[1].unitId, "y");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 4);
    const std::string file = (dir_ / "settings.json").string();
    for (const char* what : {"/adNetwork/loadSeconds: expected 0 to 60, got -1",
                             "/adNetwork/countdownSeconds: expected 0 to 60, got 1e+308",
                             "/adNetwork/defaultFillRate: expected 0 to 1, got 1.5",
                             "/adNetwork/fillRates/1/rate: expected 0 to 1, got 7"})
        EXPECT_TRUE(log.Contains(file + ": at " + std::string(what))) << what;
}

TEST_F(SettingsTest, BrokenOverrideFilesAreReportedAndIgnored) {
    // In order: a cut-off object, a top level that is no object, a section that is no object, and
    // a number too large for a double. The last fails the whole file, so its valid seed of 2 is
    // dropped and seed stays 1.
    for (const char* text : {"{\"adNetwork\": {", "[1, 2]", "{\"adNetwork\": 3}",
                             "{\"adNetwork\": {\"seed\": 2, \"loadSeconds\": 1e400}}"}) {
        Override(text);
        engine::LogCapture log;
        const auto settings = engine::ReadSettings<engine::LocalAdNetworkSettings>("adNetwork");
        EXPECT_DOUBLE_EQ(settings.loadSeconds, 0.5) << text;
        EXPECT_EQ(settings.seed, 1) << text;
        // One error per file, not one for each setting in it.
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << text;
        EXPECT_TRUE(log.Contains((dir_ / "settings.json").string())) << text;
    }
}

}  // namespace
