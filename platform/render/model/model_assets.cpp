/*
 * Turns asset names of the form FILE#PATH into meshes, skins and materials of a loaded model, and
 * builds such names for the reverse trip. A lookup splits the name at the first '#', fetches the
 * whole model through Assets, then eats the path from the front piece by piece; a leftover
 * character or an index past the end makes it a missing part. What comes back is the shared
 * pointer the model itself holds. Meshes and skins get loaders here, while materials are reached
 * through LoadModelMaterial.
 */
#include "platform/render/model/model_assets.h"

#include <charconv>
#include <string_view>

#include <fmt/format.h>

#include "platform/engine/assets.h"
#include "platform/render/render_log.h"

namespace engine {
namespace {

std::shared_ptr<Model> LoadModelAsset(const std::string& name) {
    std::string error;
    std::shared_ptr<Model> model = LoadModelFile(name, error);
    if (!model) RenderLogContentError(error);
    return model;
}

// Reads a number at the front of `s` and steps over it.
bool TakeIndex(std::string_view& s, int& out) {
    // from_chars takes a minus sign and reports overflow through `ec`, so both are rejected here.
    // With "12/primitives/0", `out` becomes 12 and "/primitives/0" is left for the next step.
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    if (ec != std::errc() || out < 0) return false;
    s.remove_prefix(size_t(end - s.data()));
    return true;
}

bool TakePrefix(std::string_view& s, std::string_view prefix) {
    if (s.substr(0, prefix.size()) != prefix) return false;
    s.remove_prefix(prefix.size());
    return true;
}

// Splits "FILE#PATH"; the model is loaded (and reported when it fails) on the way.
std::shared_ptr<Model> PartOf(const std::string& name, std::string_view& path) {
    const size_t hash = name.find('#');
    if (hash == std::string::npos) return nullptr;
    // `path` points into the characters of `name`, so it is valid only while the caller's string
    // lives. It stays untouched when there is no '#'.
    path = std::string_view(name).substr(hash + 1);
    return Assets::Load<Model>(name.substr(0, hash));
}

void ReportMissingPart(const std::string& name, const Model& model) {
    RenderLogContentError(fmt::format("{}: the model has no part \"{}\"", model.file,
                                      name.substr(name.find('#') + 1)));
}

std::shared_ptr<Mesh> LoadModelMesh(const std::string& name) {
    std::string_view path;
    const std::shared_ptr<Model> model = PartOf(name, path);
    if (!model) return nullptr;
    int mesh = 0, primitive = 0;
    // The order matters: each step sees what the one before left, and the mesh index is checked
    // before it is used to reach that mesh's primitives.
    if (TakePrefix(path, "meshes/") && TakeIndex(path, mesh) && TakePrefix(path, "/primitives/") &&
        TakeIndex(path, primitive) && path.empty() && size_t(mesh) < model->meshes.size() &&
        size_t(primitive) < model->meshes[size_t(mesh)].primitives.size())
        return model->meshes[size_t(mesh)].primitives[size_t(primitive)].mesh;
    ReportMissingPart(name, *model);
    return nullptr;
}

std::shared_ptr<ModelSkin> LoadModelSkin(const std::string& name) {
    std::string_view path;
    const std::shared_ptr<Model> model = PartOf(name, path);
    if (!model) return nullptr;
    int skin = 0;
    if (TakePrefix(path, "skins/") && TakeIndex(path, skin) && path.empty() &&
        size_t(skin) < model->skins.size())
        return model->skins[size_t(skin)];
    ReportMissingPart(name, *model);
    return nullptr;
}

}  // namespace

void InstallModelAssetLoaders() {
    Assets::SetLoader<Model>("model", &LoadModelAsset);
    Assets::SetLoader<Mesh>("mesh", &LoadModelMesh);
    Assets::SetLoader<ModelSkin>("skin", &LoadModelSkin);
}

std::string ModelMeshName(const Model& model, int mesh, int primitive) {
    return fmt::format("{}#meshes/{}/primitives/{}", model.file, mesh, primitive);
}

std::string ModelSkinName(const Model& model, int skin) {
    return fmt::format("{}#skins/{}", model.file, skin);
}

std::string ModelMaterialName(const Model& model, int material) {
    return fmt::format("{}#materials/{}", model.file, material);
}

std::shared_ptr<Material> LoadModelMaterial(const std::string& name, bool& isPart) {
    std::string_view path;
    // Set before the load, so a caller can tell a name that is no model part from a part that
    // failed to load.
    isPart = name.find('#') != std::string::npos;
    if (!isPart) return nullptr;
    const std::shared_ptr<Model> model = PartOf(name, path);
    if (!model) return nullptr;
    int material = 0;
    if (TakePrefix(path, "materials/") && TakeIndex(path, material) && path.empty() &&
        size_t(material) < model->materials.size())
        return model->materials[size_t(material)];
    ReportMissingPart(name, *model);
    return nullptr;
}

}  // namespace engine
