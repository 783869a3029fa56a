#pragma once

#include "platform/engine/component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

/// Marks a road position where enemies may enter; knows whether a camera sees it. The object
/// needs a renderer (its visual), whose visibility to the cameras drives isBeLook.
class RoadPoint : public engine::Component {
  public:
    bool isBeLook = false;  ///< true while at least one camera sees the point's visual

    void OnBecameVisible() override { isBeLook = true; }
    void OnBecameInvisible() override { isBeLook = false; }
    void OnDisable() override { isBeLook = false; }

    static void Describe(engine::TypeBuilder<RoadPoint>& t);
};
