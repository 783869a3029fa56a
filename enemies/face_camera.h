#pragma once

#include "platform/engine/component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

/// Keeps its object (a world-space HP bar) turned to the main camera about the vertical axis,
/// so it reads from wherever the camera looks.
class FaceCamera : public engine::Component {
  public:
    void LateUpdate() override;

    static void Describe(engine::TypeBuilder<FaceCamera>& t);
};
