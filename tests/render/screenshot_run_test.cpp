/*
 * Runs the whole game inside the test process with command-line arguments and judges it by its
 * exit code, its log and the screenshot it leaves. Every run goes through the fixture's Run, which
 * adds a temporary data folder that is removed after each test. The asset root and the environment
 * are shared by the whole process, so a test that changes them puts them back before it ends.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>

#include "app/game.h"
#include "app/options.h"
#include "platform/engine/assets.h"
#include "platform/engine/file_io.h"
#include "platform/engine/log.h"
#include "platform/engine/paths.h"
#include "platform/render/image.h"

namespace {

namespace fs = std::filesystem;

// Runs of the whole game with a throw-away data folder.
class ScreenshotRun : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folders.
        // Tests within one process reuse the path, which TearDown has emptied by then.
        dir_ = fs::temp_directory_path() / ("herocity-shot-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    int Run(std::vector<std::string> args) {
        args.insert(args.end(), {"--data-dir", dir_.string()});
        std::string error;
        auto options = app::ParseOptions(args, error);
        EXPECT_TRUE(options) << error;
        // Arguments that fail to parse give -1, which cannot be mistaken for the exit codes 0 and
        // 1 that the tests expect.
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
    ASSERT_EQ(image.pixels.size(), size_t(image.width) * image.height * 4);
    // A picture of the scene, not one cleared colour: the test scene shows lit shapes on a sky.
    std::set<uint32_t> colours;
    // Samples every 97th pixel and stops once 16 colours are found, so at most 9502 of the 921600
    // pixels are read. The step is a multiple of 4, which keeps each read on a pixel's first byte
    // and inside the buffer.
    for (size_t i = 0; i < image.pixels.size() && colours.size() < 16; i += 4 * 97) {
        uint32_t rgba;
        std::memcpy(&rgba, &image.pixels[i], 4);
        colours.insert(rgba);
    }
    EXPECT_GE(colours.size(), 16u) << "the screenshot is (nearly) one colour";
}

TEST_F(ScreenshotRun, StartUpFailuresExitWithAReason) {
    engine::LogCapture log;
    EXPECT_EQ(Run({"--headless", "--scene", "RenderTest", "--frames", "1", "--screenshot",
                   (dir_ / "never.png").string()}),
              1);
    EXPECT_TRUE(log.Contains("--screenshot needs drawn frames"));
    EXPECT_FALSE(fs::exists(dir_ / "never.png"));

    const char* previous = std::getenv("SDL_VIDEODRIVER");
    // The value is copied because setenv may invalidate the pointer from getenv. The pointer's
    // nullness is still needed later, to tell a variable that was unset from one that was empty.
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

TEST_F(ScreenshotRun, BadContentInTheFirstSceneStopsTheStartUp) {
    const fs::path assets = dir_ / "assets";
    // The folders must exist before the files are written, since an output stream does not create
    // them.
    for (const char* sub : {"scenes", "materials", "shaders"}) fs::create_directories(assets / sub);
    // The game's configuration is read before any scene.
    fs::copy_file(fs::path(HEROCITY_ASSET_DIR) / "Manager.json", assets / "Manager.json");
    // The stream is a temporary, so the file is flushed and closed when the statement ends, before
    // the game reads it.
    auto write = [&](const fs::path& file, const char* text) {
        std::ofstream(assets / file) << text;
    };
    const char* camera = R"({ "name": "Cam", "components": [ { "type": "Camera" } ] })";
    write("scenes/Typo.json", (std::string(R"({ "objects": [ )") + camera +
                               R"(, { "name": "Crate", "components": [ { "type": "MeshRenderer",
        "fields": { "mesh": { "primitive": "boxx" } } } ] } ] })")
                                  .c_str());
    write("scenes/Odd.json", (std::string(R"({ "objects": [ )") + camera +
                              R"(, { "name": "Crate", "components": [ { "type": "MeshRenderer",
        "fields": { "materials": ["Odd"] } } ] } ] })")
                                 .c_str());
    // This scene's fault sits in the fragment shader, whose stray "+" shows up when the shader is
    // compiled. It is therefore run with a window further down, while the misspelt primitive is
    // found as the scene loads and must stop a headless run too.
    write("materials/Odd.json", R"({ "shader": "Odd" })");
    write("shaders/Odd.vert",
          "layout(location = 0) in vec3 a_position;\nvoid main() { gl_Position = vec4(a_position, "
          "1.0); }\n");
    write("shaders/Odd.frag", "out vec4 o;\nvoid main() { o = vec4(1.0) +; }\n");

    const std::string assetRoot = engine::AssetRoot();  // --assets changes it for the process
    engine::LogCapture log;
    const std::string shot = (dir_ / "shot.png").string();
    for (bool headless : {true, false}) {
        std::vector<std::string> args{"--assets", assets.string(), "--scene",
                                      "Typo",     "--frames",      "3"};
        if (headless) args.push_back("--headless");
        EXPECT_EQ(Run(args), 1) << (headless ? "headless" : "windowed");
    }
    EXPECT_TRUE(log.Contains("MeshRenderer on \"Crate\": unknown primitive \"boxx\""));
    EXPECT_TRUE(log.Contains("scene Typo cannot start: 1 content error"));

    // A shader builds when first drawn: the first frame still belongs to the start-up.
    EXPECT_EQ(
        Run({"--assets", assets.string(), "--scene", "Odd", "--frames", "3", "--screenshot", shot}),
        1);
    EXPECT_TRUE(log.Contains("fragment stage (" + (assets / "shaders" / "Odd").string() +
                             ".frag) failed to compile"));
    EXPECT_TRUE(log.Contains("scene Odd cannot start"));
    EXPECT_FALSE(fs::exists(shot)) << "no picture of a start that failed";
    // Later tests in this process need the real assets again. The cache is dropped as well,
    // because it may hold content loaded from the folder that TearDown deletes.
    engine::SetAssetRoot(assetRoot);
    engine::Assets::ClearCache();
}

// The counterpart of the refused headless screenshot: with no picture asked for, the same scene
// runs to its last frame and exits with 0.
TEST_F(ScreenshotRun, HeadlessRunsDrawNothingButStillWork) {
    EXPECT_EQ(Run({"--headless", "--scene", "RenderTest", "--frames", "10"}), 0);
}

}  // namespace
