#include "platform/engine/prefs.h"

#include "platform/engine/file_io.h"
#include "platform/engine/log.h"
#include "platform/engine/paths.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <system_error>

namespace engine {

PrefsStore::PrefsStore(std::filesystem::path file) : file_(std::move(file)) {
    std::optional<std::string> text = ReadFileText(file_);
    if (!text) return;  // no store yet
    std::string problem;
    try {
        const nlohmann::json j = nlohmann::json::parse(*text);
        if (!j.is_object()) {
            problem = "it is not a JSON object";
        } else {
            for (auto it = j.begin(); it != j.end() && problem.empty(); ++it) {
                if (!it.value().is_string()) {
                    problem = "the value of \"" + it.key() + "\" is not a string";
                } else {
                    values_[it.key()] = it.value().get<std::string>();
                }
            }
        }
    } catch (const nlohmann::json::exception& e) {
        problem = e.what();
    }
    if (problem.empty()) return;
    values_.clear();
    const std::filesystem::path bad = file_.string() + ".bad";
    std::error_code ec;
    std::filesystem::rename(file_, bad, ec);
    Log::Warn("prefs file {} cannot be read ({}); starting empty, the old file is kept as {}",
              file_.string(), problem,
              ec ? "(could not be moved: " + ec.message() + ")" : bad.string());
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
