/*
 * Loads the configuration asset into one shared record and checks it on the way. The first
 * GetManagerVars call reads the file; FromJson fills a default record from the tree, throws on
 * errors, logs warnings and unresolved asset names, then returns the record. Later calls return
 * the same object without reading again.
 */
#include "core/manager_vars.hpp"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

#include "core/manager_vars_validate.hpp"
#include "platform/engine/load_error.h"
#include "platform/engine/log.h"
#include "platform/engine/record_io.h"

namespace {

constexpr const char* kAssetFile = "Manager.json";  // the asset "Manager"
constexpr const char* kAssetLabel = "assets/Manager.json";

std::string FormatIssues(std::string_view fileName, const std::vector<ManagerVarsIssue>& issues) {
    std::string text;
    for (const auto& issue : issues) {
        if (!text.empty()) text += '\n';
        text += fmt::format("{}: at {}: {}", fileName, issue.field, issue.message);
    }
    return text;
}

// Names that no loader can provide yet are kept; one line says which, grouped by kind.
void ReportUnresolvedAssets(const ManagerVars& vars, std::string_view fileName) {
    const auto unresolved = engine::FindUnresolvedAssets(vars);
    if (unresolved.empty()) return;
    std::vector<std::pair<std::string, std::vector<std::string>>> byKind;
    for (const auto& asset : unresolved) {
        auto kind = std::find_if(byKind.begin(), byKind.end(),
                                 [&](const auto& entry) { return entry.first == asset.kind; });
        // insert may move the storage, so the iterator is taken from its result; kinds keep the
        // order in which they first appear.
        if (kind == byKind.end()) kind = byKind.insert(byKind.end(), {asset.kind, {}});
        auto& names = kind->second;
        if (std::find(names.begin(), names.end(), asset.name) == names.end())
            names.push_back(asset.name);
    }
    std::string listed;
    for (const auto& [kind, names] : byKind)
        listed += fmt::format("{}{}: {}", listed.empty() ? "" : "; ", kind, fmt::join(names, ", "));
    // The total counts references, the list distinct names: one sound used by two records counts
    // as 2 but is named once.
    engine::Log::Warn("{}: {} asset references do not resolve yet and are kept as names: {}",
                      fileName, unresolved.size(), listed);
}

struct SharedVars {
    ManagerVars vars;
    bool loaded = false;
};

SharedVars& Shared() {
    static SharedVars shared;
    return shared;
}

// The assignment happens after FromJson has succeeded, so a load that throws leaves the earlier
// values and the flag untouched. The object keeps its address: a ManagerVars& taken before a
// reload sees the new values, but pointers into its lists do not survive.
void LoadShared() {
    Shared().vars = ManagerVars::FromJson(engine::ReadAssetJson(kAssetFile), kAssetLabel);
    Shared().loaded = true;
}

}  // namespace

ManagerVars ManagerVars::FromJson(const nlohmann::json& json, std::string_view fileName) {
    ManagerVars vars;
    engine::ReadRecord(json, vars, fileName);
    // Errors come first: one exception carries the whole list, a line per issue, and the warnings
    // are then not logged.
    if (const auto errors = FindManagerVarsErrors(json, vars); !errors.empty())
        throw engine::LoadError(FormatIssues(fileName, errors));
    if (const auto warnings = FindManagerVarsWarnings(vars); !warnings.empty())
        engine::Log::Warn("{}", FormatIssues(fileName, warnings));
    ReportUnresolvedAssets(vars, fileName);
    return vars;
}

ManagerVars& ManagerVars::GetManagerVars() {
    if (!Shared().loaded) LoadShared();
    return Shared().vars;
}

void ManagerVars::ReloadForTests() {
    LoadShared();
}
