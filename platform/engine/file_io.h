#pragma once
// The engine's one file layer. Assets are read through SDL_RWops so that they can later come
// from an Android package; user files (prefs, logs) are plain files replaced atomically.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// The whole content of an asset (path relative to the assets folder), or nothing.
std::optional<std::string> ReadAssetText(std::string_view relative);
/// True when the asset exists and can be opened.
bool AssetExists(std::string_view relative);

/// The whole content of a plain file, or nothing when it cannot be read.
std::optional<std::string> ReadFileText(const std::filesystem::path& file);
/// Replaces a file so that a crash at any moment leaves the old or the new content: writes a
/// temporary file beside it, flushes it to disk, renames it over the old one and flushes the
/// folder. On failure returns false and, when given, sets *error.
bool WriteFileAtomic(const std::filesystem::path& file, std::string_view content,
                     std::string* error = nullptr);

/// Keeps `content` in a new file named `base`, or `base.2`, `base.3` and so on: the first name
/// that is free, so that no earlier copy is ever replaced. The name used, or an empty path (and
/// *error) when it cannot be written.
std::filesystem::path KeepNewCopy(const std::filesystem::path& base, std::string_view content,
                                  std::string* error = nullptr);
/// Moves `file` to the first free name of `base`, `base.2`, ... in the same way; an empty path
/// (and *error) when it cannot be moved.
std::filesystem::path MoveToNewName(const std::filesystem::path& file,
                                    const std::filesystem::path& base,
                                    std::string* error = nullptr);

}  // namespace engine
