#pragma once
// Where things live: the user data folder (prefs, logs, caches) and the assets folder.

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

/// The data folder (prefs.json, log.txt, later analytics and caches).
const std::filesystem::path& DataDir();
/// Sets the data folder, creating it when missing; false when it cannot be created.
bool SetDataDir(const std::filesystem::path& dir);
/// The user data folder that SDL picks for this game (org and app "HeroCity").
std::filesystem::path DefaultDataDir();

/// The assets folder (compiled-in default, overridable with --assets).
const std::string& AssetRoot();
/// Replaces the assets folder.
void SetAssetRoot(std::string root);
/// The full path of an asset given relative to the assets folder.
std::string AssetPath(std::string_view relative);

/// True when an asset name (scene or template name, relative path) stays inside the assets
/// folder: not empty, not absolute, no backslashes and no "." or ".." segments.
bool IsSafeAssetName(std::string_view name);

}  // namespace engine
