#pragma once

#include <string>

#include "platform/engine/component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

/// Hangs its object (a weapon) on a named bone of the character it is authored under, keeping
/// its authored local pose as the offset from that bone: the hand's animation then carries it.
class WeaponMount : public engine::Component {
  public:
    std::string bone = "WeaponSocket";  ///< the bone's name, looked up below the parent

    void Awake() override;
    void Start() override;

    static void Describe(engine::TypeBuilder<WeaponMount>& t);

  private:
    // Moves under the bone; false while the bone does not exist yet.
    bool Mount();
    bool mounted_ = false;
};
