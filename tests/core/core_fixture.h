#pragma once
// A stepped world (see the engine fixture) with its own data folder for the prefs store, a
// clean event bus, and the shared configuration asset put back as it was after each test.

#include <filesystem>

#include "core/core_components.h"
#include "core/event_center.h"
#include "core/manager_vars.hpp"
#include "platform/engine/engine.h"
#include "tests/engine/engine_fixture.h"

namespace coretest {

class CoreTest : public enginetest::EngineTest {
  protected:
    CoreTest() {
        // The shared asset is loaded once per run from the real assets folder.
        const std::string testAssets = engine::AssetRoot();
        engine::SetAssetRoot(HEROCITY_ASSET_DIR);
        saved_ = ManagerVars::GetManagerVars();
        engine::SetAssetRoot(testAssets);
        engine::SetDataDir(Root() / "data");
        engine::Prefs::Reopen();
        EventCenter::Clear();
        RegisterCoreComponents(engine::Registry::Global());
    }
    ~CoreTest() override {
        world().Shutdown();  // quit and disable hooks still store into this test's folder
        EventCenter::Clear();
        ManagerVars::GetManagerVars() = saved_;
        engine::SetDataDir(std::filesystem::temp_directory_path() /
                           ("herocity-tests-data-" + std::to_string(::getpid())));
        engine::Prefs::Reopen();
    }

    /// The shared configuration asset, which every GameManager works on.
    static ManagerVars& Vars() { return ManagerVars::GetManagerVars(); }

    /// The stored save archive ("" when none).
    static std::string StoredArchive() { return engine::Prefs::GetString("archiveSign"); }

  private:
    ManagerVars saved_;
};

}  // namespace coretest
