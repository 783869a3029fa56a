#include "platform/engine/prefs.h"

#include "platform/engine/file_io.h"
#include "platform/engine/log.h"
#include "platform/engine/paths.h"

#include <nlohmann/json.hpp>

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
        const nlohmann::json j = nlohmann::json::parse(text);
        if (!j.is_object()) return "it is not a JSON object";
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (!it.value().is_string()) {
                dropped += (dropped.empty() ? "\"" : ", \"") + it.key() + "\"";
                continue;
            }
            out[it.key()] = it.value().get<std::string>();
        }
        return {};
    } catch (const nlohmann::json::exception& e) {
        return e.what();
    }
}

// Moves (or copies) an unreadable prefs file to FILE.bad (or FILE.bad.2, ... when earlier ones
// are there); the new name, or "" when it could not be kept.
std::filesystem::path KeepAside(const std::filesystem::path& file, bool copy) {
    std::error_code ec;
    std::filesystem::path bad = file.string() + ".bad";
    for (int n = 2; std::filesystem::exists(bad, ec) && n < 1000; ++n) {
        bad = file.string() + ".bad." + std::to_string(n);
    }
    if (copy) {
        std::filesystem::copy_file(file, bad, ec);
    } else {
        std::filesystem::rename(file, bad, ec);
    }
    return ec ? std::filesystem::path() : bad;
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
        const std::filesystem::path copy = KeepAside(file_, true);
        readOnly_ = copy.empty();
        Log::Warn("prefs file {}: the values of {} are not strings and are left out; {}",
                  file_.string(), dropped,
                  copy.empty() ? "the file cannot be copied aside, so nothing is saved in this run"
                               : "the old file is kept as " + copy.string());
        return;
    }
    values_.clear();
    const std::filesystem::path bad = KeepAside(file_, false);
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

bool PrefsStore::SetString(std::string_view key, std::string_view value) {
    values_[std::string(key)] = std::string(value);
    return Save();
}

bool PrefsStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return true;
    values_.erase(it);
    return Save();
}

bool PrefsStore::DeleteAll() {
    values_.clear();
    return Save();
}

bool PrefsStore::Save() {
    if (readOnly_) {
        Log::Error("prefs not saved: {} could not be moved aside", file_.string());
        return false;
    }
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [key, value] : values_) j[key] = value;
    std::string error;
    if (!WriteFileAtomic(file_, j.dump(2) + "\n", &error)) {
        Log::Error("prefs not saved: {}", error);
        return false;
    }
    return true;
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
