#pragma once
// What the benchmarks of whole game scenes share: the game's components registered once, as
// the executable registers them, and the shipped assets with a data folder of their own.

#include <filesystem>

#include "app/register_game.h"
#include "platform/engine/engine.h"

namespace bench {

/// Every game component, registered on first use.
inline engine::Registry& GameRegistry() {
    static engine::Registry registry = [] {
        engine::Registry r;
        app::RegisterGameComponents(r);
        return r;
    }();
    return registry;
}

/// Shipped assets, a quiet log, and a data folder that keeps its navmesh cache between runs.
inline void UseGameAssets() {
    engine::Log::SetQuietStderr(true);
    engine::SetAssetRoot(HEROCITY_ASSET_DIR);
    engine::SetDataDir(std::filesystem::temp_directory_path() / "herocity-bench-data");
}

}  // namespace bench
