#pragma once

#include "platform/engine/component.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

class BuildingCtrl;

/// The answer of a building the hero smashes ("BuildingCanDestory") to the rounds and missiles
/// that send it "BeAttack": each one is a hit on its BuildingCtrl, whatever damage it carries
/// (the weapons send 0 to 3, which is no measure of a building).
class BuildingSmash : public engine::Component {
  public:
    /// One hit on the building (BuildingCtrl.Broken).
    void BeAttack(int damage);

    static void Describe(engine::TypeBuilder<BuildingSmash>& t);

  private:
    BuildingCtrl* ctrl_ = nullptr;  // on the same building
};
