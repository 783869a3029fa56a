#pragma once

#include <string>
#include <string_view>

class ManagerVars;

namespace engine {
class PrefsStore;
}

/// Prefs key under which the main game's progress is stored.
inline constexpr const char* kSaveArchiveKey = "archiveSign";

/// The archive text of the saved fields of `vars`: skin locks 0..3, sign-in state, brute
/// skill locks 0..3, coins and highest mission level, achievement rewards 0..2.
std::string EncodeArchive(const ManagerVars& vars);

/// Restores the saved fields of `vars` from `text`, item by item in archive order. Stops at the
/// first item that is missing or does not parse; the fields assigned before it keep their new
/// values, the others stay as they were. Returns true when every item was restored.
bool DecodeArchive(std::string_view text, ManagerVars& vars);

/// Stores the archive of `vars` in `prefs` under kSaveArchiveKey.
void StoreArchive(const ManagerVars& vars, engine::PrefsStore& prefs);

/// Restores `vars` from `prefs`: nothing without a stored value (first run); a value that
/// does not match restores up to its first bad item, with a warning in the log.
void RestoreArchive(ManagerVars& vars, const engine::PrefsStore& prefs);
