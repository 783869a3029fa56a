#pragma once

#include "platform/engine/component.h"
#include "platform/engine/type_builder.h"
#include "platform/render/rendering_mode.h"

/// An occlusion fader on a trigger volume around the camera: scenery with a mesh renderer
/// (anything but the hero, tagged "Player") that comes inside fades out over 0.4 s and
/// fades back in when it leaves, getting its own materials back once it is opaque again.
class CameraHide : public engine::Component {
  public:
    using RenderingMode = engine::RenderingMode;

    /// Seconds of each fade.
    float fadeTime = 0.4f;

    /// Switches a material's blending to a mode of the rendering-mode table.
    static void SetMaterialRenderingMode(engine::Material& material, RenderingMode mode);

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    static void Describe(engine::TypeBuilder<CameraHide>& t);
};
