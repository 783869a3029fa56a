/*
 * Loads settings as two JSON layers, shipped defaults and the user's overrides, and reads single
 * keys from them into records. Each layer is parsed on first access and cached until Reload.
 * Problems are logged and never thrown for malformed files or rejected values, so one bad entry
 * costs only itself and a bad file only its own layer.
 */
#include "platform/settings/settings.h"

#include <memory>

#include "platform/engine/file_io.h"
#include "platform/engine/json_text.h"
#include "platform/engine/log.h"
#include "platform/engine/paths.h"

namespace engine::Settings {
namespace {

// On each failure the layer comes back with its file name but no parsed root. A missing file is
// reported only when it is required, so having no override file is silent.
Layer Parse(std::string file, const std::optional<std::string>& text, bool required) {
    Layer layer{std::move(file)};
    if (!text) {
        if (required)
            Log::Error("settings: {} cannot be read; the built-in defaults are used", layer.file);
        return layer;
    }
    nlohmann::json root;
    try {
        root = ParseJsonText(*text, layer.file);
    } catch (const LoadError& error) {
        Log::Error("settings: {}; its values are not used", error.what());
        return layer;
    }
    if (!root.is_object()) {
        Log::Error("settings: {}: expected an object of sections, got {}; its values are not used",
                   layer.file, DescribeJson(root));
        return layer;
    }
    layer.root = std::move(root);
    return layer;
}

// The slot is a function-local static, so it exists before its first use whatever the
// initialisation order of other globals.
std::unique_ptr<Layer>& DefaultsSlot() {
    static std::unique_ptr<Layer> layer;
    return layer;
}

std::unique_ptr<Layer>& OverridesSlot() {
    static std::unique_ptr<Layer> layer;
    return layer;
}

}  // namespace

const Layer& Defaults() {
    auto& slot = DefaultsSlot();
    if (!slot)
        slot = std::make_unique<Layer>(
            Parse(AssetPath(kDefaultsFile), ReadAssetText(kDefaultsFile), /*required=*/true));
    return *slot;
}

const Layer& Overrides() {
    auto& slot = OverridesSlot();
    if (!slot) {
        const auto file = DataDir() / kOverrideFile;
        slot = std::make_unique<Layer>(Parse(file.string(), ReadFileText(file), false));
    }
    return *slot;
}

// Destroys both layers, so references from Defaults and Overrides and pointers from Section dangle
// afterwards and must be fetched again. The files are read at the next access, not here.
void Reload() {
    DefaultsSlot().reset();
    OverridesSlot().reset();
}

const nlohmann::json* Section(const Layer& layer, std::string_view section) {
    // On a root that is not an object, find returns end(), so a layer that failed to load simply
    // has no sections.
    const auto it = layer.root.find(section);
    if (it == layer.root.end()) return nullptr;
    if (!it->is_object()) {
        Log::Error("settings: {}: at /{}: expected an object, got {}; its values are not used",
                   layer.file, section, DescribeJson(*it));
        return nullptr;
    }
    return &*it;
}

std::optional<Problem> OutOfRange(std::string field, double value, double lo, double hi) {
    // Both ends are allowed. NaN fails both comparisons and is therefore reported as out of range.
    if (value >= lo && value <= hi) return std::nullopt;
    return Problem{std::move(field), fmt::format("expected {} to {}, got {}", lo, hi, value)};
}

void Refuse(const Layer& layer, std::string_view section, const Problem& problem) {
    Log::Error("settings: {}: at /{}/{}: {}; ignored, the default stays", layer.file, section,
               problem.field, problem.what);
}

bool ReadKey(const TypeInfo& type, const Layer& layer, std::string_view section,
             const std::string& key, const nlohmann::json& value, void* record) {
    ReadContext ctx(layer.file);
    PathScope inSection(ctx.at, section);
    try {
        // The key is wrapped in an object of its own, so a bad value fails alone and the section's
        // other keys can still be read.
        ReadFields(type, nlohmann::json{{key, value}}, record, ctx);
        return true;
    } catch (const LoadError& error) {
        Log::Error("settings: {}; ignored, the default stays", error.what());
        return false;
    }
}

}  // namespace engine::Settings
