#pragma once

#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/routine.h"
#include "platform/engine/type_builder.h"

namespace engine {
template <class E>
class EnumBuilder;
}  // namespace engine

class HoldGameObject;
class HulkAnimCtrl;
class PlayerSkillCtrlBase;

/// The modular brute's fights, on its animated model beside HulkAnimCtrl: presses of the
/// attack button keep a one-second combo window open, the clips' hit frames strike the first
/// enemy or car in reach, and the grab sensor's object is picked up into the hand and thrown.
/// J (pad X) attacks, K (pad Y) grabs or throws.
class HulkEventCtrl : public engine::Component {
  public:
    /// Attack style; the animator's "FitType" follows it.
    enum class FitType : std::int32_t {
        持有道具 = 0,  ///< holding an object
        出拳 = 1,      ///< punching
        出脚 = 2,      ///< kicking
    };

    /// Current attack style.
    FitType fitType = FitType::出拳;
    /// Counts attack presses.
    int fitIndex = 0;
    /// The combo window is open.
    bool isNextFit = false;
    /// Steps of 0.2 s since the last attack press.
    int isFit = 0;
    /// Damage per hit.
    int attackIdamage = 30;
    /// The animation driver beside it.
    engine::Handle<HulkAnimCtrl> hulkAnimCtrl;
    /// The last enemy and car hit.
    engine::Handle<engine::SceneObject> enemy;
    engine::Handle<engine::SceneObject> car;
    /// The grab sensor (the hero's "CatchCube" when not authored).
    engine::Handle<HoldGameObject> holdGameObject;
    /// The hand point that holds grabbed objects (a "HoldPoint" on the right hand when not
    /// authored).
    engine::Handle<engine::SceneObject> catchTargetPos;
    /// Seconds of the tween that settles a grabbed object in the hand.
    float catchTargetTime = 0.2f;
    /// The skill controller beside it; the skill buttons relay to it.
    engine::Handle<PlayerSkillCtrlBase> skillCtrl;

    /// Attack button.
    void OnFitClick();
    /// Grab button.
    void OnCatchBtnClick();
    /// Throw button.
    void OnThrowBtnClick();
    /// Skill buttons: invincible dash, head laser, ground smash and dark hole.
    void OnWuDiBtnClick();
    void OnLayZerClick();
    void OnFitGroundClick();
    void OnDarkHoleClick();
    /// Driving buttons: the brute does not drive.
    void OnDriveBtnClick() {}
    void OnDriveExcitBtnClick() {}
    /// The object held now, or null.
    engine::SceneObject* Held() const;

    void Start() override;
    void Update() override;
    void OnDisable() override;
    static void Describe(engine::TypeBuilder<HulkEventCtrl>& t);

  private:
    // Animation events of the clips.
    void OnFit();
    void FitEnd(int index);
    void OnPick();
    void Throw();

    engine::Routine ComboWindow();
    engine::Transform& Hero() const;
    void TurnTo(const engine::SceneObject& target);
    void SetAnim(const char* name, int value);
};

/// Member names of HulkEventCtrl::FitType.
void DescribeEnum(engine::EnumBuilder<HulkEventCtrl::FitType>& e);
