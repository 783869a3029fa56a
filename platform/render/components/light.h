#pragma once

#include "platform/engine/type_builder.h"
#include "platform/render/render_frame.h"
#include "platform/render/render_item.h"

namespace engine {

/// Kinds of light; the renderer draws directional lights.
enum class LightType { Directional = 1, Point = 2, Spot = 0 };
void DescribeEnum(EnumBuilder<LightType>& e);
/// Whether a light casts shadows.
enum class LightShadows { None = 0, Hard = 1, Soft = 2 };
void DescribeEnum(EnumBuilder<LightShadows>& e);

/// A light shining along its object's forward axis (+z). The first enabled directional light
/// lights the scene and casts the shadows.
class Light : public Component, public RenderItem {
  public:
    Light() : RenderItem(kLight) {}
    LightType type = LightType::Directional;    ///< Kind (only directional lights are drawn).
    Color color{1.0f, 0.96f, 0.88f, 1.0f};      ///< Light colour.
    float intensity = 1.0f;                     ///< Multiplies the colour.
    LightShadows shadows = LightShadows::Soft;  ///< Shadow casting.
    float shadowStrength = 0.85f;               ///< 0 no darkening .. 1 black shadows.
    float shadowDistance = 60.0f;               ///< Shadows are drawn up to this far from the eye.
    float shadowBias = 0.0015f;                 ///< Depth bias against self-shadowing.

    /// The light as the back ends use it.
    DirectionalLightData Data() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    static void Describe(TypeBuilder<Light>& t);

  protected:
    bool ProvideLight(DirectionalLightData& light) const override;
};

}  // namespace engine
