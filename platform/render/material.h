#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/texture.h"

namespace engine {

/// How a source (fragment) or destination (framebuffer) colour is weighted when blending.
enum class BlendFactor {
    Zero,
    One,
    SrcColor,
    OneMinusSrcColor,
    SrcAlpha,
    OneMinusSrcAlpha,
    DstColor,
    OneMinusDstColor,
    DstAlpha,
    OneMinusDstAlpha
};

/// Which triangle sides are skipped.
enum class CullMode { Back, Front, Off };

/// Draw queues: below kTransparentQueueStart sorts front to back, from it back to front.
inline constexpr int kOpaqueQueue = 2000;
inline constexpr int kAlphaTestQueue = 2450;
inline constexpr int kTransparentQueueStart = 2501;
inline constexpr int kTransparentQueue = 3000;

/// Surface settings shared by every renderer that uses the material: shader and keywords,
/// colour, texture, blending, depth writing and draw queue. Change at run time freely.
class Material {
  public:
    /// A white, opaque material using `shader` ("Standard", "Unlit", "Particles" or custom).
    explicit Material(std::string name, std::string shader = "Standard");
    /// A separate copy (new id) that can be changed without touching this one.
    std::shared_ptr<Material> Clone() const;

    /// Unique id.
    uint64_t Id() const { return id_; }
    /// Name for messages.
    const std::string& Name() const { return name_; }
    /// Renames (copies get "name (Instance)").
    void SetName(std::string name) { name_ = std::move(name); }
    /// Shader name.
    const std::string& Shader() const { return shader_; }
    /// Chooses another shader (keywords are kept).
    void SetShader(std::string shader);

    /// Main colour (multiplies the texture).
    const glm::vec4& Color() const { return color_; }
    /// Sets the main colour.
    void SetColor(const glm::vec4& color) { color_ = color; }
    /// Main texture, or null for plain colour.
    const std::shared_ptr<Texture>& MainTexture() const { return mainTexture_; }
    /// Sets the main texture (null for none).
    void SetMainTexture(std::shared_ptr<Texture> texture) { mainTexture_ = std::move(texture); }
    /// Texture tiling (scale) and offset as (scale.x, scale.y, offset.x, offset.y).
    const glm::vec4& TextureScaleOffset() const { return textureST_; }
    /// Sets tiling and offset.
    void SetTextureScaleOffset(const glm::vec4& st) { textureST_ = st; }
    /// Alpha below which "_ALPHATEST_ON" discards a fragment.
    float Cutoff() const { return cutoff_; }
    /// Sets the alpha-test threshold.
    void SetCutoff(float cutoff) { cutoff_ = cutoff; }

    /// Source blend factor.
    BlendFactor SrcBlend() const { return srcBlend_; }
    /// Destination blend factor.
    BlendFactor DstBlend() const { return dstBlend_; }
    /// Sets both blend factors (One/Zero means no blending).
    void SetBlend(BlendFactor src, BlendFactor dst);
    /// True when the depth buffer is written.
    bool DepthWrite() const { return depthWrite_; }
    /// Turns depth writing on or off.
    void SetDepthWrite(bool on) { depthWrite_ = on; }
    /// Which faces are culled.
    CullMode Cull() const { return cull_; }
    /// Sets face culling.
    void SetCull(CullMode cull) { cull_ = cull; }

    /// Turns a shader keyword on (no effect when already on).
    void EnableKeyword(std::string_view keyword);
    /// Turns a shader keyword off (no effect when off).
    void DisableKeyword(std::string_view keyword);
    /// True when the keyword is on.
    bool IsKeywordEnabled(std::string_view keyword) const;
    /// The keywords that are on, sorted.
    const std::vector<std::string>& Keywords() const { return keywords_; }
    /// Small number naming this shader + keyword combination; back ends keep one program each.
    uint32_t Variant() const { return variant_; }

    /// Draw queue set on the material, or -1 for the shader's default.
    int RawRenderQueue() const { return renderQueue_; }
    /// Effective draw queue (the shader's default when the material sets -1).
    int RenderQueue() const;
    /// Sets the draw queue; -1 returns to the shader's default.
    void SetRenderQueue(int queue) { renderQueue_ = queue; }
    /// True when the queue sorts back to front (transparent objects).
    bool IsTransparent() const { return RenderQueue() >= kTransparentQueueStart; }

    /// True for the magenta stand-in of a material that could not be made.
    bool IsFallback() const { return fallback_; }

  private:
    friend std::shared_ptr<Material> MakeFallbackMaterial(std::string_view what);
    void UpdateVariant();

    uint64_t id_;
    std::string name_;
    std::string shader_;
    glm::vec4 color_{1.0f};
    std::shared_ptr<Texture> mainTexture_;
    glm::vec4 textureST_{1.0f, 1.0f, 0.0f, 0.0f};
    float cutoff_ = 0.5f;
    BlendFactor srcBlend_ = BlendFactor::One;
    BlendFactor dstBlend_ = BlendFactor::Zero;
    bool depthWrite_ = true;
    CullMode cull_ = CullMode::Back;
    std::vector<std::string> keywords_;
    uint32_t variant_ = 0;
    int renderQueue_ = -1;
    bool fallback_ = false;
};

/// Draw queue a shader uses when the material does not set one.
int ShaderDefaultQueue(std::string_view shader);
/// The shader name and keywords behind a variant number.
struct ShaderVariant {
    std::string shader;                 ///< Shader name.
    std::vector<std::string> keywords;  ///< Keywords that are on, sorted.
};
/// Looks up a variant number handed out by `Material::Variant`.
const ShaderVariant& ShaderVariantInfo(uint32_t variant);

/// A new magenta unlit material standing in for content that failed (`what` names it).
std::shared_ptr<Material> MakeFallbackMaterial(std::string_view what);

}  // namespace engine
