#include "app/print_save.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "core/manager_vars.hpp"
#include "core/save_archive.h"
#include "platform/engine/file_io.h"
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
        // Anything there but a missing file (a folder, an unreadable file) must be read.
        const bool present = fs::symlink_status(file, ec).type() != fs::file_type::not_found;
        if (present) {
            std::optional<std::string> text;
            if (fs::is_directory(file, ec)) {
                problem_ = file.string() + " is a folder, not a prefs file";
            } else if (!(text = engine::ReadFileText(file))) {
                problem_ = file.string() + " cannot be read: " + std::strerror(errno);
            } else if (folder_.empty()) {
                problem_ = "no temporary folder to read a copy of " + file.string() + " in";
            } else if (!engine::WriteFileAtomic(folder_ / "prefs.json", *text, &problem_)) {
                problem_ = "cannot copy " + file.string() + ": " + problem_;
            }
        }
        store_.emplace(folder_.empty() ? fs::path() : folder_ / "prefs.json");
    }
    ~PrefsSnapshot() {
        std::error_code ec;
        if (!folder_.empty()) fs::remove_all(folder_, ec);
    }
    PrefsSnapshot(const PrefsSnapshot&) = delete;
    PrefsSnapshot& operator=(const PrefsSnapshot&) = delete;

    engine::PrefsStore& Store() { return *store_; }
    /// Why the player's prefs file cannot be shown ("" when it can, or when there is none).
    const std::string& Problem() const { return problem_; }

  private:
    static fs::path MakeFolder() {
        std::error_code ec;
        std::string pattern = (fs::temp_directory_path(ec) / "herocity-print-save-XXXXXX").string();
        if (ec || !mkdtemp(pattern.data())) return {};
        return pattern;
    }

    fs::path folder_;
    std::string problem_;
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
    std::error_code ec;
    if (fs::exists(dataDir, ec) && !fs::is_directory(dataDir, ec)) {
        std::fprintf(stderr, "herocity: the data folder %s is not a folder\n",
                     dataDir.string().c_str());
        return 1;
    }
    PrefsSnapshot prefs(dataDir / "prefs.json");
    if (!prefs.Problem().empty()) {
        std::fprintf(stderr, "herocity: %s\n", prefs.Problem().c_str());
        return 1;
    }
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
