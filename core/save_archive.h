#pragma once

#include <cstddef>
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

/// Restores the saved fields of `vars` from `text`, item by item in archive order. An item that
/// is missing or does not parse is skipped (its field stays as it was) and the later items are
/// still read. Returns true when every item was restored; `restored` gets how many were.
bool DecodeArchive(std::string_view text, ManagerVars& vars, std::size_t* restored = nullptr);

/// Stores the archive of `vars` in `prefs` under kSaveArchiveKey.
void StoreArchive(const ManagerVars& vars, engine::PrefsStore& prefs);

/// Restores `vars` from `prefs`: nothing without a stored value (first run). A damaged value
/// restores its good items and is first kept as archiveSign.bad (.2, .3, ...) beside the prefs
/// file, with one warning in the log; when it cannot be kept, the store keeps it unchanged.
void RestoreArchive(ManagerVars& vars, engine::PrefsStore& prefs);
