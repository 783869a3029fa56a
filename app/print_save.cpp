#include "app/print_save.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "core/manager_vars.hpp"
#include "core/save_archive.h"
#include "platform/engine/paths.h"
#include "platform/engine/prefs.h"
#include "platform/render/material_assets.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// The prefs store opens a copy of the player's file, so that nothing in the data folder
// changes, not even when the store sets an unreadable file aside.
class PrefsSnapshot {
  public:
    explicit PrefsSnapshot(const fs::path& file) : folder_(MakeFolder()) {
        std::error_code ec;
        if (!folder_.empty() && fs::is_regular_file(file, ec)) {
            fs::copy_file(file, folder_ / "prefs.json", ec);
        }
        // Without a temporary folder the file is read in place.
        store_.emplace(folder_.empty() ? file : folder_ / "prefs.json");
    }
    ~PrefsSnapshot() {
        std::error_code ec;
        if (!folder_.empty()) fs::remove_all(folder_, ec);
    }
    PrefsSnapshot(const PrefsSnapshot&) = delete;
    PrefsSnapshot& operator=(const PrefsSnapshot&) = delete;

    const engine::PrefsStore& Store() const { return *store_; }

  private:
    static fs::path MakeFolder() {
        std::error_code ec;
        std::string pattern = (fs::temp_directory_path(ec) / "herocity-print-save-XXXXXX").string();
        if (ec || !mkdtemp(pattern.data())) return {};
        return pattern;
    }

    fs::path folder_;
    std::optional<engine::PrefsStore> store_;
};

template <class Table, class Field>
nlohmann::json FieldsOf(const Table& table, std::size_t count, Field field) {
    nlohmann::json values = nlohmann::json::array();
    for (std::size_t i = 0; i < count && i < table.size(); ++i) values.push_back(table[i].*field);
    return values;
}

}  // namespace

int PrintSave(const AppOptions& options) {
    if (!options.assets.empty()) engine::SetAssetRoot(options.assets);
    const fs::path dataDir =
        options.dataDir.empty() ? engine::DefaultDataDir() : fs::path(options.dataDir);
    // The same loaders as a game run, so only names that truly do not resolve are reported.
    engine::InstallRenderAssetLoaders();
    ManagerVars* vars = nullptr;
    try {
        vars = &ManagerVars::GetManagerVars();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "herocity: %s\n", e.what());
        return 1;
    }
    const PrefsSnapshot prefs(dataDir / "prefs.json");
    RestoreArchive(*vars, prefs.Store());

    const auto& player = vars->playerConfig;
    nlohmann::ordered_json out;
    out["archiveSign"] = EncodeArchive(*vars);
    out["skinInfos.isLock"] = FieldsOf(player.skinInfos, 4, &ManagerVars::SkinInfo::isLock);
    out["signConfig.isSign"] = vars->signConfig.isSign;
    out["signConfig.signDay"] = vars->signConfig.signDay;
    out["signConfig.signDayCount"] = vars->signConfig.signDayCount;
    out["skillInfos_Hulk.isLock"] =
        FieldsOf(player.skillInfos_Hulk, 4, &ManagerVars::SkillInfo::isLock);
    out["playerConfig.coin"] = player.coin;
    out["playerConfig.maxMessionLevel"] = player.maxMessionLevel;
    out["achievementInfos.isGet"] =
        FieldsOf(vars->achievementInfos, 3, &ManagerVars::AchievementInfo::isGet);
    // Invalid UTF-8 in a hand-edited date is shown replaced, not refused.
    const std::string text = out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::printf("%s\n", text.c_str());
    return 0;
}

}  // namespace app
