#pragma once
// The heroes' animation drivers: small components that write the hero's animator parameters
// for the movement and event controllers. Each kind of hero has its own driver type, so the
// movement component feeds the one its hero kind names.

#include <string_view>

#include "platform/anim/animator.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/type_builder.h"

/// Writes straight to the animator on its own object (fetched when it is created).
class BaseAnimCtrl : public engine::Component {
  public:
    /// The hero's animator, on the same object.
    engine::Handle<engine::Animator> animator;

    /// Sets an integer parameter.
    void SetAnim(std::string_view name, int value);
    /// Sets a float parameter.
    void SetAnim(std::string_view name, float value);
    /// Sets a bool parameter.
    void SetAnim(std::string_view name, bool value);
    /// Fires a trigger parameter.
    void SetAnim(std::string_view name);
    /// Sets the weight of an animation layer.
    void SetLayerWeight(int layer, float weight);

  protected:
    /// The shared description of every driver: the animator, found beside it.
    template <class T>
    static void DescribeDriver(engine::TypeBuilder<T>& t) {
        t.Sibling(&T::animator);
    }
};

/// The brute's driver; its walk clip calls FoorAudio at each footfall.
class HulkAnimCtrl : public BaseAnimCtrl {
  public:
    /// Plays the footstep effect sound.
    void FoorAudio();
    static void Describe(engine::TypeBuilder<HulkAnimCtrl>& t);
};

/// The flying hero's driver.
class IRONAnimCtrl : public BaseAnimCtrl {
  public:
    static void Describe(engine::TypeBuilder<IRONAnimCtrl>& t);
};

/// The web hero's driver.
class SprieAnimCtrl : public BaseAnimCtrl {
  public:
    static void Describe(engine::TypeBuilder<SprieAnimCtrl>& t);
};
