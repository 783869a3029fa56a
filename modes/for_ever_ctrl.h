#pragma once

#include "platform/engine/component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

/// The siege: on the crime-level spawner's object, holds the crime level at 5, raises the
/// top row's soldier and armoured-car quotas (in memory only) and adds a crime point every
/// frame. Changes nothing in the other modes.
class ForEverCtrl : public engine::Component {
  public:
    void Start() override;
    void Update() override;

    static void Describe(engine::TypeBuilder<ForEverCtrl>& t);

  private:
    engine::Routine HoldTopLevel();
};
