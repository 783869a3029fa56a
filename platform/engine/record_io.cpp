/*
 * Loads asset files as JSON and lists the asset references in a record that cannot be resolved, by
 * walking its described fields with a visitor that gathers them.
 */
#include "platform/engine/record_io.h"

#include "platform/engine/file_io.h"
#include "platform/engine/json_text.h"
#include "platform/engine/paths.h"

namespace engine {

nlohmann::json ReadAssetJson(std::string_view relative) {
    const std::string file = "assets/" + std::string(relative);
    std::optional<std::string> text = ReadAssetText(relative);
    if (!text) throw LoadError(file + ": cannot be read (" + AssetPath(relative) + ")");
    return ParseJsonText(*text, file);
}

namespace {

class UnresolvedCollector : public RefVisitor {
  public:
    std::vector<UnresolvedAsset> found;
    void OnAsset(const AssetRefBase& ref) override {
        // An empty reference names no asset, so it is not reported.
        if (!ref.Empty() && !ref.Resolvable()) {
            found.push_back({at.Path(), Assets::KindName(ref.Kind()), ref.Name()});
        }
    }
};

}  // namespace

std::vector<UnresolvedAsset> FindUnresolvedAssets(const TypeInfo& type, const void* record) {
    UnresolvedCollector collector;
    collector.tracksPath = true;
    VisitFields(type, const_cast<void*>(record), collector);
    // found is a member, not a local, so without std::move the vector would be copied.
    return std::move(collector.found);
}

}  // namespace engine
