#pragma once

#include "platform/engine/type_builder.h"
#include "platform/render/render_frame.h"
#include "platform/render/render_item.h"

namespace engine {

void DescribeEnum(EnumBuilder<FogMode>& e);

/// The scene's ambient light and fog; one per scene (the first enabled one counts).
class RenderSettings : public Component, public RenderItem {
  public:
    RenderSettings() : RenderItem(kEnvironment) {}
    Color ambientLight{0.35f, 0.37f, 0.42f, 1.0f};  ///< Light that reaches every surface.
    bool fog = false;                               ///< Distance fog on.
    FogMode fogMode = FogMode::Linear;              ///< Fog curve.
    Color fogColor{0.6f, 0.7f, 0.8f, 1.0f};         ///< Colour far things fade to.
    float fogStartDistance = 20.0f;                 ///< Linear fog start.
    float fogEndDistance = 200.0f;                  ///< Linear fog end.
    float fogDensity = 0.01f;                       ///< Exponential fog density.

    /// The settings as the back ends use them.
    EnvironmentData Data() const;

    void OnEnable() override;
    void OnDisable() override;
    static void Describe(TypeBuilder<RenderSettings>& t);

  protected:
    EnvironmentData ProvideEnvironment() const override { return Data(); }
};

}  // namespace engine
