#pragma once

#include <epoxy/gl.h>

#include "platform/render/material.h"

namespace engine::gl {

/// Remembers the fixed-function state last set, so draws only change what differs.
class GlState {
  public:
    /// Forgets everything (after other code touched GL).
    void Reset();
    /// Sets blending from a material's factors (One/Zero disables it).
    void SetBlend(BlendFactor src, BlendFactor dst);
    /// Turns depth writing on or off.
    void SetDepthWrite(bool on);
    /// Turns the depth test on or off.
    void SetDepthTest(bool on);
    /// Sets face culling (front faces are clockwise on screen in the game's view).
    void SetCull(CullMode cull);

  private:
    int src_ = -1, dst_ = -1, depthWrite_ = -1, depthTest_ = -1, cull_ = -1;
};

/// The GL enum of a blend factor.
GLenum ToGl(BlendFactor factor);

}  // namespace engine::gl
