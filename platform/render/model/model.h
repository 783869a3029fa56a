#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/anim/clip.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace engine {

/// One node of a model's tree, with its local pose. glTF's right-handed space has already
/// become the game's left-handed one (x mirrored), so a model facing +Z faces Forward.
struct ModelNode {
    std::string name;                            ///< Node name (the scene object's name).
    int parent = -1;                             ///< Index of the parent node, -1 for a root.
    std::vector<int> children;                   ///< Child node indices, in the file's order.
    glm::vec3 position{0.0f};                    ///< Local position.
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  ///< Local rotation.
    glm::vec3 scale{1.0f};                       ///< Local scale.
    int mesh = -1;                               ///< Index into `Model::meshes`, or -1.
    int skin = -1;                               ///< Index into `Model::skins`, or -1.
};

/// One drawable part of a mesh: geometry and the material it is drawn with.
struct ModelPrimitive {
    std::shared_ptr<Mesh> mesh;  ///< Geometry (skinned when the mesh has weights).
    int material = -1;           ///< Index into `Model::materials`, -1 for the default.
};

/// A glTF mesh: one or more primitives.
struct ModelMesh {
    std::string name;                        ///< Mesh name.
    std::vector<ModelPrimitive> primitives;  ///< Parts, each one draw.
};

/// The bones a skinned mesh follows.
struct ModelSkin {
    std::string name;                    ///< Skin name.
    std::vector<int> joints;             ///< Node index of each joint.
    std::vector<glm::mat4> inverseBind;  ///< Model space to each joint's space at bind time.
    std::vector<float> jointReach;       ///< Farthest vertex each joint moves (for bounds).
};

/// A loaded glTF 2.0 model: its node tree, meshes, materials, skins and clips. Loaded once per
/// file and shared; instancing builds scene objects from it (see ModelInstance).
struct Model {
    std::string file;                                  ///< Asset name ("models/Brute.gltf").
    std::vector<ModelNode> nodes;                      ///< Nodes by glTF index.
    std::vector<int> roots;                            ///< Nodes of the shown scene, in order.
    std::vector<ModelMesh> meshes;                     ///< Meshes by glTF index.
    std::vector<std::shared_ptr<Material>> materials;  ///< Materials by glTF index.
    std::vector<std::shared_ptr<ModelSkin>> skins;     ///< Skins by glTF index.
    std::vector<AnimationClip> clips;                  ///< Animations by glTF index.

    /// The clip with this name, or null.
    const AnimationClip* FindClip(std::string_view name) const;
    /// Index of the first node with this name, or -1.
    int FindNode(std::string_view name) const;
};

/// Reads a glTF 2.0 model (.gltf text with embedded or neighbouring buffers, or .glb) from
/// `bytes`; `file` is its asset name, used in messages and to find neighbouring buffers and
/// images (which must stay inside the assets folder). Null with `error` set ("FILE: ITEM:
/// WHAT") when the file is not glTF, is truncated, or holds out-of-range indices or skins with
/// more than kMaxSkinJoints joints.
std::shared_ptr<Model> ParseModel(std::string_view bytes, const std::string& file,
                                  std::string& error);

/// Loads a model by asset name ("models/Brute.gltf"); null with `error` set when it fails.
std::shared_ptr<Model> LoadModelFile(const std::string& name, std::string& error);

}  // namespace engine
