#pragma once
// Deployment settings: assets/settings.default.json, overridden key by key by settings.json in
// the data folder. Each section is read into a described record; a value that does not fit is
// reported with its file and field and the default stays.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/load_error.h"
#include "platform/engine/type_builder.h"

namespace engine {

namespace Settings {

/// The file name of the defaults, relative to the assets folder.
inline constexpr std::string_view kDefaultsFile = "settings.default.json";
/// The file name of the player's or deployment's overrides, in the data folder.
inline constexpr std::string_view kOverrideFile = "settings.json";

/// One settings file: its name for messages and its top-level object (empty when missing or
/// broken; the reason was logged once when it was read).
struct Layer {
    std::string file;
    nlohmann::json root = nlohmann::json::object();
};

/// The defaults, then the overrides; read once and kept (Reload reads them again).
const Layer& Defaults();
const Layer& Overrides();
/// Forgets the files read so far (after the data folder changed, in tests).
void Reload();

/// A value that reads but cannot be used: the field's path inside its section ("loadSeconds",
/// "fillRates/2/rate") and what it must be. A settings record may say so with
/// `static std::optional<Settings::Problem> Check(const T&)`.
struct Problem {
    std::string field;
    std::string what;
};
/// The problem of a number outside lo..hi (or not finite), or nothing.
std::optional<Problem> OutOfRange(std::string field, double value, double lo, double hi);
/// Logs a refused value with its file and field.
void Refuse(const Layer& layer, std::string_view section, const Problem& problem);

/// The section's object in a layer, or null with a logged error when it is not an object.
const nlohmann::json* Section(const Layer& layer, std::string_view section);
/// Reads one key of a section into `record`; false with a logged error naming the file and the
/// field when the value does not fit (the record may then be partly written: pass a copy).
bool ReadKey(const TypeInfo& type, const Layer& layer, std::string_view section,
             const std::string& key, const nlohmann::json& value, void* record);

}  // namespace Settings

/// The section read into a record: its defaults in code, then the defaults file, then the
/// overrides; every key that does not fit keeps the value it had.
template <class T>
T ReadSettings(std::string_view section) {
    T record{};
    for (const Settings::Layer* layer : {&Settings::Defaults(), &Settings::Overrides()}) {
        const nlohmann::json* values = Settings::Section(*layer, section);
        if (!values) continue;
        for (const auto& [key, value] : values->items()) {
            T candidate = record;
            if (!Settings::ReadKey(TypeOf<T>(), *layer, section, key, value, &candidate)) continue;
            if constexpr (requires { T::Check(candidate); }) {
                if (const std::optional<Settings::Problem> problem = T::Check(candidate)) {
                    Settings::Refuse(*layer, section, *problem);
                    continue;
                }
            }
            record = std::move(candidate);
        }
    }
    return record;
}

}  // namespace engine
