#pragma once

#include "platform/engine/type_builder.h"

namespace engine {

/// The ears of the world, usually on the main camera: positional sounds are heard from its
/// position, panned along its right axis. The most recently enabled listener hears; with none,
/// the object tagged "MainCamera" does, and with neither every sound plays as 2D.
class AudioListener : public Component {
  public:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    static void Describe(TypeBuilder<AudioListener>& t);
};

}  // namespace engine
