#include "enemies/weapon_mount.h"

#include <fmt/format.h>

#include "platform/engine/scene_object.h"
#include "platform/engine/type_builder.h"
#include "platform/engine/world.h"
#include "platform/render/components/bone_swing.h"

void WeaponMount::Describe(engine::TypeBuilder<WeaponMount>& t) {
    t.Name("WeaponMount").Field("bone", &WeaponMount::bone).NonEmpty();
}

bool WeaponMount::Mount() {
    if (mounted_) return true;
    engine::Transform* owner = Transform().Parent();
    if (!owner) return false;
    if (owner->Object().Name() == bone) return mounted_ = true;  // a copy of a mounted weapon
    engine::SceneObject* socket = engine::FindDescendant(owner->Object(), bone);
    if (!socket || socket == &Object()) return false;
    // The authored pose is the offset from the bone, not from the character.
    const glm::vec3 position = Transform().LocalPosition();
    const glm::quat rotation = Transform().LocalRotation();
    Transform().SetParent(&socket->Transform(), false);
    Transform().SetLocalPosition(position);
    Transform().SetLocalRotation(rotation);
    mounted_ = true;
    return true;
}

void WeaponMount::Awake() {
    Mount();  // the model's bones exist once the model before it in the tree has woken
}

void WeaponMount::Start() {
    if (Mount()) return;
    GetWorld().ReportContent(fmt::format("WeaponMount on \"{}\": no bone \"{}\" under its parent; "
                                         "the weapon stays where it was authored",
                                         Object().Name(), bone),
                             false);
}
