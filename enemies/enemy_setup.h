#pragma once
// Spawners configure the enemies they create through the enemies' authored fields, by
// component type and field name, the way a scene file does: the enemy kinds stay free to
// live in their own folders, and a spawned template that lacks a component or field is
// reported (once, naming the template and the component) while play goes on.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/engine/math.h"

namespace engine {
class Component;
class SceneObject;
struct FieldInfo;
}  // namespace engine

/// Writes authored fields on the components of one newly spawned enemy.
class EnemySetup {
  public:
    /// Set-up of `enemy`; `spawner` names who asks, for the reports.
    EnemySetup(engine::SceneObject& enemy, const engine::Component& spawner);

    /// Sets `type`.`field` (type by its name with or without namespace) to a JSON value.
    EnemySetup& Set(std::string_view type, std::string_view field, const nlohmann::json& value);
    /// Points the reference field `type`.`field` at a component.
    EnemySetup& Ref(std::string_view type, std::string_view field, engine::Component* target);
    /// Points the reference field `type`.`field` at a scene object.
    EnemySetup& Ref(std::string_view type, std::string_view field, engine::SceneObject* target);

    /// The first component of the enemy whose type is named `type`, or null.
    engine::Component* Find(std::string_view type) const;

  private:
    // The field's address on the enemy's component, or null after reporting why not.
    void* FieldOf(std::string_view type, std::string_view field, const engine::FieldInfo** info);
    EnemySetup& Point(std::string_view type, std::string_view field, engine::SceneObject* object,
                      engine::Component* component);
    void Report(const std::string& what) const;

    engine::SceneObject& enemy_;
    const engine::Component& spawner_;
};

/// A copy of the template `templateName` at `position` (identity rotation), active; null
/// when it cannot be made, reported once as a content error naming the spawner and `where`
/// (for instance "row 2 kind 0").
engine::SceneObject* SpawnEnemy(const engine::Component& spawner, const std::string& templateName,
                                const glm::vec3& position, std::string_view where);

/// True when the type's full name is `name` or ends in "." + `name`.
bool TypeNameMatches(std::string_view fullName, std::string_view name);
