/*
 * Keeps a grabbed prop in its holding pose and makes a thrown one hurt what it meets. Trigger and
 * solid contacts both lead to HurtOnContact, which does nothing until isFit is set and then picks
 * the damage by the tag of the object struck. The hit goes out as a BeAttack message, so the
 * target's class need not be known here.
 */
#include "enemies/artical_tag.h"

#include "platform/engine/scene_object.h"
#include "platform/engine/type_builder.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_types.h"

void DescribeEnum(engine::EnumBuilder<ArticlesType>& e) {
    e.Value("电线杆", ArticlesType::电线杆).Value("坦克炮口", ArticlesType::坦克炮口);
}

engine::Routine ArticalTag::InitPos() {
    for (int i = 0; i < 5; ++i) {
        // Written before each wait, so the turns fall about 0, 0.2, 0.4, 0.6 and 0.8 s after the
        // start.
        Transform().SetLocalEulerAngles(catchRotateOff);
        co_await engine::Wait(0.2f);
    }
}

glm::vec3 ArticalTag::AimPoint() const {
    return Transform().Position() + PosUIOff;
}

void ArticalTag::OnEnable() {
    helth = 1;
}

void ArticalTag::OnTriggerEnter(engine::Collider& other) {
    HurtOnContact(other);
}

void ArticalTag::OnCollisionEnter(engine::Collision& collision) {
    if (collision.collider) HurtOnContact(*collision.collider);
}

// isFit is read but not cleared here, so one throw can hurt several objects.
void ArticalTag::HurtOnContact(engine::Collider& other) {
    if (!isFit) return;
    if (other.CompareTag("Enemy")) {
        other.SendMessage("BeAttack", 60);
    } else if (other.CompareTag("Car")) {
        other.SendMessage("BeAttack", 1050);
    }
}

void ArticalTag::Describe(engine::TypeBuilder<ArticalTag>& t) {
    t.Field("isGrabable", &ArticalTag::isGrabable)
        .Field("catchPosOff", &ArticalTag::catchPosOff)
        .Field("catchRotateOff", &ArticalTag::catchRotateOff)
        .Field("catchScaleOff", &ArticalTag::catchScaleOff)
        .Field("articalType", &ArticalTag::articalType)
        .Field("PosUIOff", &ArticalTag::PosUIOff)
        .Field("isNPC", &ArticalTag::isNPC)
        .Field("enemyType", &ArticalTag::enemyType)
        .Field("helth", &ArticalTag::helth)
        .Field("idamage", &ArticalTag::idamage)
        .Field("isFit", &ArticalTag::isFit);
    t.Method("InitPos", &ArticalTag::InitPos);
}
