#pragma once
// The prefs store: string values by key, kept as prefs.json (a JSON object of strings) in the
// data folder. Every change replaces the file atomically, so a crash at any moment leaves the
// old or the new content. An unreadable file is kept beside as prefs.json.bad (prefs.json.bad.2
// and so on when earlier ones are there), never overwritten.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class PrefsStore {
  public:
    /// Opens the store kept in `file` (missing: empty; unreadable: warned, moved to .bad).
    explicit PrefsStore(std::filesystem::path file);

    bool HasKey(std::string_view key) const;
    /// The value of a key, or `fallback` when it has none.
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    /// Sets a value and writes the file; false (logged) when writing failed.
    bool SetString(std::string_view key, std::string_view value);
    /// Removes a key and writes the file.
    bool DeleteKey(std::string_view key);
    /// Removes every key and writes the file.
    bool DeleteAll();
    /// The file it is kept in.
    const std::filesystem::path& File() const { return file_; }

  private:
    bool Save();

    std::filesystem::path file_;
    std::map<std::string, std::string, std::less<>> values_;
    bool readOnly_ = false;  // an unreadable file that could not be moved aside is still there
};

/// The game's prefs store (prefs.json in DataDir(); opened on first use).
namespace Prefs {
bool HasKey(std::string_view key);
std::string GetString(std::string_view key, std::string_view fallback = {});
bool SetString(std::string_view key, std::string_view value);
bool DeleteKey(std::string_view key);
/// Reopens the store from DataDir() (after the data folder changes).
void Reopen();
/// The shared store.
PrefsStore& Store();
}  // namespace Prefs

}  // namespace engine
