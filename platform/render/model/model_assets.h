#pragma once

#include <memory>
#include <string>

#include "platform/render/model/model.h"

namespace engine {

/// Installs the asset loaders of models ("models/Brute.gltf") and of their parts, which
/// renderers name by the model and a glTF-style path: meshes "models/Brute.gltf#meshes/0/
/// primitives/0" and skins "models/Brute.gltf#skins/0". A model that fails is reported once
/// as a content error naming the file and the item.
void InstallModelAssetLoaders();

/// Asset name of a mesh primitive of a model.
std::string ModelMeshName(const Model& model, int mesh, int primitive);
/// Asset name of a skin of a model.
std::string ModelSkinName(const Model& model, int skin);
/// Asset name of a material of a model.
std::string ModelMaterialName(const Model& model, int material);
/// The material a model part name ("models/Brute.gltf#materials/0") stands for; null when the
/// name is not such a part (`isPart` false) or the model or part is missing (`isPart` true).
std::shared_ptr<Material> LoadModelMaterial(const std::string& name, bool& isPart);

}  // namespace engine
