#include "platform/engine/prefs.h"

#include "platform/engine/file_io.h"
#include "platform/engine/json_text.h"
#include "platform/engine/load_error.h"
#include "platform/engine/log.h"
#include "platform/engine/paths.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <system_error>

namespace engine {

namespace {

// Why the text of a prefs file is not a store, or "" when it is one (values go to `out`).
// Keys whose values are not strings are left out and named in `dropped`, so that one odd
// entry does not cost the others (the save among them).
std::string ParsePrefs(const std::string& text,
                       std::map<std::string, std::string, std::less<>>& out, std::string& dropped) {
    try {
        const nlohmann::json j = ParseJsonText(text, "prefs.json");
        if (!j.is_object()) return "it is not a JSON object";
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (!it.value().is_string()) {
                dropped += (dropped.empty() ? "\"" : ", \"") + it.key() + "\"";
                continue;
            }
            out[it.key()] = it.value().get<std::string>();
        }
        return {};
    } catch (const LoadError& e) {
        return e.what();
    }
}

// The file is JSON, which holds UTF-8 text only.
bool IsUtf8(std::string_view text) {
    try {
        (void)nlohmann::json(text).dump();
        return true;
    } catch (const nlohmann::json::exception&) {
        return false;
    }
}

// The name an unreadable prefs file is kept under: FILE.bad, or FILE.bad.2, FILE.bad.3, ...
// when earlier ones are there; none is ever replaced.
std::filesystem::path BadName(const std::filesystem::path& file) {
    return file.string() + ".bad";
}

}  // namespace

PrefsStore::PrefsStore(std::filesystem::path file) : file_(std::move(file)) {
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return;  // no store yet
    std::optional<std::string> text = ReadFileText(file_);
    std::string dropped;
    const std::string problem = text ? ParsePrefs(*text, values_, dropped) : "it cannot be opened";
    if (problem.empty() && dropped.empty()) return;
    if (problem.empty()) {
        const std::filesystem::path copy = KeepNewCopy(BadName(file_), *text);
        readOnly_ = copy.empty();
        Log::Warn("prefs file {}: the values of {} are not strings and are left out; {}",
                  file_.string(), dropped,
                  copy.empty() ? "the file cannot be copied aside, so nothing is saved in this run"
                               : "the old file is kept as " + copy.string());
        return;
    }
    values_.clear();
    const std::filesystem::path bad = MoveToNewName(file_, BadName(file_));
    if (bad.empty()) {
        // Saving now would replace the only copy of what the file holds.
        readOnly_ = true;
        Log::Warn(
            "prefs file {} cannot be read ({}) nor moved aside; starting empty, and "
            "nothing is saved in this run",
            file_.string(), problem);
        return;
    }
    Log::Warn("prefs file {} cannot be read ({}); starting empty, the old file is kept as {}",
              file_.string(), problem, bad.string());
}

bool PrefsStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

std::string PrefsStore::GetString(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? std::string(fallback) : it->second;
}

void PrefsStore::KeepUnchanged(std::string_view key) {
    if (!Kept(key)) keptKeys_.emplace_back(key);
}

bool PrefsStore::Kept(std::string_view key) const {
    return std::find(keptKeys_.begin(), keptKeys_.end(), key) != keptKeys_.end();
}

bool PrefsStore::SetString(std::string_view key, std::string_view value) {
    if (Kept(key)) return false;
    if (!IsUtf8(key) || !IsUtf8(value)) {
        Log::Error("prefs: the value of \"{}\" is not UTF-8 text and is not stored",
                   IsUtf8(key) ? key : std::string_view("?"));
        return false;
    }
    values_[std::string(key)] = std::string(value);
    return Save();
}

bool PrefsStore::DeleteKey(std::string_view key) {
    if (Kept(key)) return false;
    auto it = values_.find(key);
    if (it == values_.end()) return true;
    values_.erase(it);
    return Save();
}

bool PrefsStore::DeleteAll() {
    for (auto it = values_.begin(); it != values_.end();) {
        it = Kept(it->first) ? std::next(it) : values_.erase(it);
    }
    return Save();
}

bool PrefsStore::Save() {
    std::string error;
    if (readOnly_) {
        error = file_.string() + " could not be moved aside";
    } else {
        nlohmann::json j = nlohmann::json::object();
        for (const auto& [key, value] : values_) j[key] = value;
        if (WriteFileAtomic(file_, j.dump(2) + "\n", &error)) return true;
    }
    // Saves repeat all through a run: the first failure is told, the others only counted.
    if (failedSaves_++ == 0)
        Log::Error("prefs not saved: {}; what changes in this run may be lost", error);
    lastSaveError_ = std::move(error);
    return false;
}

namespace Prefs {
namespace {
std::unique_ptr<PrefsStore>& Slot() {
    static std::unique_ptr<PrefsStore> store;
    return store;
}
}  // namespace

PrefsStore& Store() {
    if (!Slot()) Reopen();
    return *Slot();
}
void Reopen() {
    Slot() = std::make_unique<PrefsStore>(DataDir() / "prefs.json");
}
bool HasKey(std::string_view key) {
    return Store().HasKey(key);
}
std::string GetString(std::string_view key, std::string_view fallback) {
    return Store().GetString(key, fallback);
}
bool SetString(std::string_view key, std::string_view value) {
    return Store().SetString(key, value);
}
bool DeleteKey(std::string_view key) {
    return Store().DeleteKey(key);
}
}  // namespace Prefs

}  // namespace engine
