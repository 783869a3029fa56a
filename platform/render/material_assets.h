#pragma once

#include <memory>
#include <string>

#include "platform/engine/assets.h"
#include "platform/engine/type_builder.h"
#include "platform/render/material.h"
#include "platform/render/rendering_mode.h"

namespace engine {

/// The authored form of a material, as kept in assets/materials/NAME.json.
struct MaterialDesc {
    std::string shader = "Standard";             ///< "Standard", "Unlit", "Particles" or custom.
    Color color;                                 ///< Main colour.
    AssetRef<Texture> texture;                   ///< Main texture (file under assets/textures/).
    glm::vec2 tiling{1.0f};                      ///< Texture repeats.
    glm::vec2 offset{0.0f};                      ///< Texture shift.
    RenderingMode mode = RenderingMode::Opaque;  ///< Blending preset.
    std::vector<std::string> keywords;           ///< Extra shader keywords switched on.
    int queue = -1;                  ///< Draw queue (-1: the mode's or shader's default).
    float cutoff = 0.5f;             ///< Alpha-test threshold.
    CullMode cull = CullMode::Back;  ///< Faces skipped.
    bool additive = false;           ///< Adds light (source alpha, one) after the mode.

    static void Describe(TypeBuilder<MaterialDesc>& t);
};

/// Builds a material from its authored form; a texture that cannot be loaded becomes the
/// magenta "missing" texture and is reported with the material's name.
std::shared_ptr<Material> BuildMaterial(const std::string& name, const MaterialDesc& desc);

/// Installs the asset loaders of materials ("materials/NAME.json") and textures
/// ("textures/FILE"); failures are logged with file and reason and load as null.
void InstallRenderAssetLoaders();

/// Shared default material of mesh renderers that name none (white "Standard").
std::shared_ptr<Material> DefaultMeshMaterial();
/// Shared default material of lines and particles that name none (white "Particles", Fade).
std::shared_ptr<Material> DefaultParticleMaterial();

/// Authored names of the rendering modes: "Opaque", "Cutout", "Fade", "Transparent".
void DescribeEnum(EnumBuilder<RenderingMode>& e);
/// Authored names of the cull modes: "Back", "Front", "Off".
void DescribeEnum(EnumBuilder<CullMode>& e);

}  // namespace engine
