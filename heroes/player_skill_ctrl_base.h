#pragma once

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/type_builder.h"

class HulkMove;

/// The hero's skill controller on the animated model. Here: the brute's animation events,
/// relayed to HulkMove on the hero root, and the footstep; the gift skills hang off the same
/// component.
class PlayerSkillCtrlBase : public engine::Component {
  public:
    /// Receives the relayed fight events (the HulkMove on the model's parent when not
    /// authored).
    engine::Handle<HulkMove> hulkCtrl;

    /// Footstep of the walk and run clips.
    void MoveAudio();
    /// Attack-clip start; only index 0 reaches HulkMove.
    void OnAnimStart(int index);
    /// Hit frame of a combo stage.
    void OnAnimCallBack(int index);
    /// Attack-clip end.
    void OnAnimEnd(int index);
    /// Pick-up clip: the hand closes on the object.
    void GetThing();
    /// Pick-up clip ends.
    void GetThingEnd();
    /// Throw clip: the hand lets go.
    void ThrowThing();
    /// Throw clip ends.
    void ThrowThingEnd();

    static void Describe(engine::TypeBuilder<PlayerSkillCtrlBase>& t);
};
