#pragma once

#include <cstdint>

#include "enemies/enemy_type.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace engine {
template <class T>
class TypeBuilder;
template <class E>
class EnumBuilder;
}  // namespace engine

/// Kinds of grabbable props.
enum class ArticlesType : std::int32_t {
    电线杆 = 0,    ///< telegraph pole
    坦克炮口 = 1,  ///< tank barrel
};
/// Member names of ArticlesType.
void DescribeEnum(engine::EnumBuilder<ArticlesType>& e);

/// The marker on every hittable or grabbable object: what it is, a mirror of its health, how
/// it sits in the brute's hand and where the HUD and weapons aim at it.
class ArticalTag : public engine::Component {
  public:
    bool isGrabable = false;                          ///< the brute may pick it up
    glm::vec3 catchPosOff{0.0f};                      ///< position in the brute's hand
    glm::vec3 catchRotateOff{0.0f};                   ///< local Euler angles in the brute's hand
    glm::vec3 catchScaleOff{1.0f};                    ///< scale in the brute's hand
    ArticlesType articalType = ArticlesType::电线杆;  ///< prop kind
    glm::vec3 PosUIOff{0.0f};                         ///< offset of the HUD mark and the aim point
    bool isNPC = false;                               ///< a pedestrian (cars run it over)
    ScencePanemlType::EnemyType enemyType = ScencePanemlType::EnemyType::普通敌人;  ///< kind
    int helth = 1;       ///< the owner's health; 0 or less means dead (set to 1 when enabled)
    int idamage = 30;    ///< damage figure for the users that read it
    bool isFit = false;  ///< flying after a throw

    /// Holding pose after a pick-up: five times, 0.2 s apart, turns to catchRotateOff.
    engine::Routine InitPos();
    /// The world point the HUD marks and weapons aim at (position + PosUIOff).
    glm::vec3 AimPoint() const;

    void OnEnable() override;
    /// While flying after a throw: hurts an enemy (60) or a car (1050) that it enters.
    void OnTriggerEnter(engine::Collider& other) override;
    /// The same for a solid contact: a thrown object that keeps its collider solid (the
    /// HUD-driven brute's) hurts what it strikes too.
    void OnCollisionEnter(engine::Collision& collision) override;

    static void Describe(engine::TypeBuilder<ArticalTag>& t);

  private:
    void HurtOnContact(engine::Collider& other);
};
