#pragma once
// A whole game run in this process, headless, with its trace read back: what the end-to-end
// checks of authored scripts share.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/game.h"
#include "app/options.h"
#include "core/run_config.hpp"
#include "platform/engine/paths.h"

namespace apptest {

/// Runs the game with `args` plus a trace and a data folder of its own (both removed after),
/// expects exit code 0 and returns the trace's lines. The run's choices (hero, crime level,
/// unlocks, assets folder) are put back afterwards, so later tests in this process start as
/// they would have.
inline std::vector<nlohmann::json> TracedRun(std::vector<std::string> args, const char* name) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() /
                         ("herocity-" + std::string(name) + "-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string trace = (dir / "trace.jsonl").string();
    args.insert(args.end(), {"--trace", trace, "--data-dir", dir.string()});
    std::vector<nlohmann::json> lines;
    const std::string assets = engine::AssetRoot();
    std::string error;
    auto options = app::ParseOptions(args, error);
    EXPECT_TRUE(options) << error;
    if (options) {
        EXPECT_EQ(app::RunGame(*options), 0);
        std::ifstream in(trace);
        for (std::string line; std::getline(in, line);)
            lines.push_back(nlohmann::json::parse(line));
    }
    RunConfig::Get() = RunConfig{};
    engine::SetAssetRoot(assets);
    fs::remove_all(dir);
    return lines;
}

}  // namespace apptest
