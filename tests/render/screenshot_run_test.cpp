#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/game.h"
#include "app/options.h"
#include "platform/engine/file_io.h"
#include "platform/engine/log.h"
#include "platform/render/image.h"

namespace {

namespace fs = std::filesystem;

// Runs of the whole game with a throw-away data folder.
class ScreenshotRun : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("herocity-shot-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    int Run(std::vector<std::string> args) {
        args.insert(args.end(), {"--data-dir", dir_.string()});
        std::string error;
        auto options = app::ParseOptions(args, error);
        EXPECT_TRUE(options) << error;
        return options ? app::RunGame(*options) : -1;
    }
    fs::path dir_;
};

TEST_F(ScreenshotRun, WritesTheLastFrameAsA1280x720Png) {
    const std::string shot = (dir_ / "out.png").string();
    ASSERT_EQ(Run({"--scene", "RenderTest", "--frames", "3", "--screenshot", shot}), 0);
    const auto bytes = engine::ReadFileText(shot);
    ASSERT_TRUE(bytes) << "no file at " << shot;
    engine::Image image;
    std::string error;
    ASSERT_TRUE(engine::DecodeImage(*bytes, shot, image, error)) << error;
    EXPECT_EQ(image.width, 1280);
    EXPECT_EQ(image.height, 720);
}

TEST_F(ScreenshotRun, StartUpFailuresExitWithAReason) {
    engine::LogCapture log;
    EXPECT_EQ(Run({"--headless", "--scene", "RenderTest", "--frames", "1", "--screenshot",
                   (dir_ / "never.png").string()}),
              1);
    EXPECT_TRUE(log.Contains("--screenshot needs drawn frames"));
    EXPECT_FALSE(fs::exists(dir_ / "never.png"));

    const char* previous = std::getenv("SDL_VIDEODRIVER");
    const std::string saved = previous ? previous : "";
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    const int code = Run({"--scene", "RenderTest", "--frames", "1"});
    if (previous)
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(log.Contains("cannot start SDL video")) << "a window that cannot open says why";
    EXPECT_TRUE(log.Contains("--headless"));
}

TEST_F(ScreenshotRun, HeadlessRunsDrawNothingButStillWork) {
    EXPECT_EQ(Run({"--headless", "--scene", "RenderTest", "--frames", "10"}), 0);
}

}  // namespace
