#pragma once
// Reading an animation asset file by name: the name checked, the file read and parsed, and
// any mistake logged as one line naming the file.

#include "platform/engine/file_io.h"
#include "platform/engine/json_text.h"
#include "platform/engine/load_error.h"
#include "platform/engine/log.h"
#include "platform/engine/paths.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace engine {

/// `parse(json, file)` over assets/RELATIVE; null (and one logged line) when the name is
/// unsafe, the file is missing or not JSON, or parse throws LoadError.
template <class T, class Parse>
std::shared_ptr<T> LoadJsonAsset(const char* kind, const std::string& name,
                                 const std::string& relative, Parse parse) {
    if (!IsSafeAssetName(name)) {
        Log::Error("{} \"{}\": not a valid asset name", kind, name);
        return nullptr;
    }
    const std::optional<std::string> text = ReadAssetText(relative);
    if (!text) {
        Log::Error("{} \"{}\": cannot read {}", kind, name, AssetPath(relative));
        return nullptr;
    }
    try {
        return parse(ParseJsonText(*text, AssetPath(relative)), AssetPath(relative));
    } catch (const nlohmann::json::exception& e) {
        Log::Error("{}: {}", AssetPath(relative), e.what());
    } catch (const LoadError& e) {
        Log::Error("{}", e.what());
    }
    return nullptr;
}

}  // namespace engine
