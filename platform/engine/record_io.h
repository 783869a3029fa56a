#pragma once
// Loading and saving plain described records (configuration tables, save data) as JSON.

#include "platform/engine/type_builder.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Reads a record from JSON; throws LoadError naming the file, the JSON path and what was
/// expected. Keys not in the JSON keep their current (default) values; unknown keys fail.
template <class T>
void ReadRecord(const nlohmann::json& json, T& record, ReadContext& ctx) {
    FieldCodec<T>::Read(json, record, ctx);
}
/// The same with a fresh context for a file name.
template <class T>
void ReadRecord(const nlohmann::json& json, T& record, std::string_view fileName) {
    ReadContext ctx{std::string(fileName)};
    ReadRecord(json, record, ctx);
}
/// Writes a record to JSON (every described field).
template <class T>
nlohmann::json WriteRecord(const T& record) {
    WriteContext ctx;
    return FieldCodec<T>::Write(record, ctx);
}

/// Parses an asset file (relative to the assets folder) as JSON; throws LoadError when it is
/// missing or malformed.
nlohmann::json ReadAssetJson(std::string_view relative);

/// An asset named by a record that cannot be had now.
struct UnresolvedAsset {
    std::string path;  ///< JSON path of the field
    std::string kind;  ///< "texture", "template", ...
    std::string name;  ///< the asset's name
};
/// Every asset reference inside `record` that does not resolve now.
std::vector<UnresolvedAsset> FindUnresolvedAssets(const TypeInfo& type, const void* record);
template <class T>
std::vector<UnresolvedAsset> FindUnresolvedAssets(const T& record) {
    return FindUnresolvedAssets(TypeOf<T>(), &record);
}

}  // namespace engine
