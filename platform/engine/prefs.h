#pragma once
// The prefs store: string values by key, kept as prefs.json (a JSON object of strings) in the
// data folder. Every change replaces the file atomically, so a crash at any moment leaves the
// old or the new content. An unreadable file is kept beside as prefs.json.bad (prefs.json.bad.2
// and so on when earlier ones are there, numbered on without end), never overwritten.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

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
    /// Keeps the key's stored value as it is for the rest of the run: setting or deleting it
    /// is refused (for a damaged value that could not be copied aside).
    void KeepUnchanged(std::string_view key);
    /// How many writes of the file failed so far (the first is logged, the others counted).
    int FailedSaves() const { return failedSaves_; }
    /// Why the last write failed ("" when none did).
    const std::string& LastSaveError() const { return lastSaveError_; }

  private:
    bool Save();
    bool Kept(std::string_view key) const;

    std::filesystem::path file_;
    std::map<std::string, std::string, std::less<>> values_;
    bool readOnly_ = false;  // an unreadable file that could not be moved aside is still there
    std::vector<std::string> keptKeys_;
    int failedSaves_ = 0;
    std::string lastSaveError_;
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
