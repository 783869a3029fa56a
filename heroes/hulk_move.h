#pragma once

#include <optional>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/type_builder.h"

namespace engine {
namespace ui {
class Joystick;
}  // namespace ui
class Animator;
}  // namespace engine

class ArticalTag;
class PlayerMove;

/// The HUD-driven brute's fights, on the hero root beside PlayerMove: three-stage punch
/// combos whose hits land at the clips' hit frames on the nearest car and enemy in reach,
/// attacks while holding, and picking up and throwing grabbable objects. The HUD's attack,
/// grab and throw buttons call the three On... handlers; the model's clips report back
/// through PlayerSkillCtrlBase. J (pad X) attacks, K (pad Y) grabs or throws.
class HulkMove : public engine::Component {
  public:
    /// The movement joystick; only tells whether the hero stands still.
    engine::Handle<engine::ui::Joystick> joystick;
    /// The sibling movement component; its playerAnim is the animator driven here.
    engine::Handle<PlayerMove> playerMove;
    /// The hand point that holds a grabbed object (a "HoldPoint" on the right hand when not
    /// authored).
    engine::Handle<engine::SceneObject> hulkHaveTransPos;
    /// The grabbable object to pick up: authored, or the nearest grabbable in reach.
    engine::Handle<engine::SceneObject> PaoTong;
    /// Movement is locked while a pick-up or throw plays.
    bool lockMove = false;
    /// The last joystick report was zero.
    bool isIdle = true;
    /// Combo stage, 0 when no attack runs.
    int fitIndex = 0;
    /// Index of the last attack-start event.
    int animIndex = 0;

    /// Attack button: starts the combo or queues its next stage.
    void OnHulkFitBtnDown();
    /// Grab button: drops what is held and picks up the grabbable object in reach.
    void OnGetThing();
    /// Throw button: throws what is held (nothing when the hand is empty).
    void OnThrowThing();
    /// Attack-clip start (index 0 only): the queued press is used up, the stage advances.
    void OnHulkAnimStart(int index);
    /// Hit frame of combo stage `index`: hits the nearest car and enemy in reach.
    void OnHulkAnimCallBack(int index);
    /// Attack-clip end: ends the combo when no press is queued (always after the last stage).
    void OnHulkAnimEnd(int index);
    /// Pick-up clip, hand closes: the object tears free and sits in the hand.
    void GetThing();
    /// Pick-up clip ends: movement is free again and the animator knows the hand is full.
    void GetThingEnd();
    /// Throw clip, hand opens: the held object flies off.
    void ThrowThing();
    /// Throw clip ends: movement is free again; an object still held is thrown now.
    void ThrowThingEnd();
    /// The object in the hand, or null.
    engine::SceneObject* Held() const;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    static void Describe(engine::TypeBuilder<HulkMove>& t);

  private:
    engine::Animator* Anim() const;
    void OnJoystickMove(glm::vec2 input);
    void SetLockMove(bool locked);
    void ResetCombo();
    // Arms over the head while an object is held and no fight clip plays.
    void HoldStance();
    // Hits `target` with `damage` when it is within `reach`, with the hit or miss sound.
    void Strike(engine::SceneObject* target, float reach, int damage);
    void ThrowHeld(engine::SceneObject& thing);

    int subscription_ = 0;
    bool overhead_ = false;  // the stance layer holds the arms over the head
    // Where the held object rode over the head at the throw press, in the hero's space.
    std::optional<std::pair<glm::vec3, glm::quat>> throwPose_;
    std::vector<ArticalTag*> scratch_;  // reused by the grab's search
};
