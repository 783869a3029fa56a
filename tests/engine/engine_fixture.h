#pragma once
// A world stepped at fixed 1/60 s frames, with its own assets folder for scene and template
// files written by the test, and a log of hook calls.

#include "platform/engine/engine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace enginetest {

/// The calls that test components record, in order ("A.Awake", "B.Update", ...).
inline std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

/// Calls recorded since the last Take, then cleared.
inline std::vector<std::string> TakeCalls() {
    std::vector<std::string> calls;
    calls.swap(Calls());
    return calls;
}

class EngineTest : public ::testing::Test {
  protected:
    EngineTest() {
        static int counter = 0;
        root_ = std::filesystem::temp_directory_path() /
                ("herocity-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(root_ / "assets");
        previousAssets_ = engine::AssetRoot();
        engine::SetAssetRoot((root_ / "assets").string());
        Calls().clear();
        world_ = std::make_unique<engine::World>();
    }
    ~EngineTest() override {
        world_.reset();
        engine::SetAssetRoot(previousAssets_);
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
        Calls().clear();
    }

    engine::World& world() { return *world_; }

    /// Runs frames of 1/60 s.
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) world_->Step(1.0f / 60.0f);
    }

    /// Writes an asset file (relative to the test's assets folder).
    void WriteAsset(const std::string& relative, const std::string& text) {
        const std::filesystem::path file = root_ / "assets" / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

    const std::filesystem::path& Root() const { return root_; }

  private:
    std::filesystem::path root_;
    std::string previousAssets_;
    std::unique_ptr<engine::World> world_;
};

}  // namespace enginetest
