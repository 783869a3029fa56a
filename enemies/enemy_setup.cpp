/*
 * Spawns enemies from templates and writes their fields by type and field name through the
 * engine's reflection. SpawnEnemy makes the copy; an EnemySetup on it then resolves each name with
 * Find and FieldOf, and either reads a JSON value into the field or lets a PointAt visitor
 * redirect its reference. A step that fails reports and changes nothing else, and the setters
 * return the same object, so a chain of calls carries on past a missing component or field.
 */
#include "enemies/enemy_setup.h"

#include <fmt/format.h>

#include "platform/engine/load_error.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/type_info.h"
#include "platform/engine/world.h"

namespace {

// Points the reference it visits at a target object or component (a component reference
// given an object takes that object's first component of the reference's type).
class PointAt : public engine::RefVisitor {
  public:
    // At most one of the two is meant to be set: a given component takes precedence over the
    // object in OnHandle.
    PointAt(engine::SceneObject* object, engine::Component* component)
        : object_(object), component_(component) {}
    void OnHandle(engine::HandleBase& handle, const engine::RefTarget& target) override {
        if (target.kind == engine::RefTarget::Kind::Object) {
            engine::SceneObject* o = component_ ? &component_->Object() : object_;
            if (o) handle.SetSlot(o->HandleSlot());
            // A null target sets no slot and leaves fitted false, so the field keeps its value and
            // Point reports it.
            fitted = o != nullptr;
            return;
        }
        engine::Component* c = component_;
        // The search runs only when no component was given, and stops at the first one the
        // reference's type accepts.
        for (size_t i = 0; !c && object_ && i < object_->ComponentCount(); ++i) {
            if (target.accepts(object_->ComponentAt(i))) c = object_->ComponentAt(i);
        }
        // An explicitly given component has not been checked yet, so the type test is needed here
        // as well.
        if (c && target.accepts(c)) {
            handle.SetSlot(c->HandleSlot());
            fitted = true;
        }
    }
    bool fitted = false;

  private:
    engine::SceneObject* object_;
    engine::Component* component_;
};

}  // namespace

bool TypeNameMatches(std::string_view fullName, std::string_view name) {
    if (fullName == name) return true;
    // The size test keeps the index of the dot from going below zero. "A.Tank" matches "Tank"
    // because character 6 - 4 - 1 = 1 is a dot; "BigTank" does not match.
    return fullName.size() > name.size() && fullName.ends_with(name) &&
           fullName[fullName.size() - name.size() - 1] == '.';
}

engine::SceneObject* SpawnEnemy(const engine::Component& spawner, const std::string& templateName,
                                const glm::vec3& position, std::string_view where) {
    engine::World& world = spawner.GetWorld();
    std::string error = "no template is named";
    engine::SceneObject* enemy = nullptr;
    // An empty name stops the condition before LoadTemplate, which leaves the preset text as the
    // reason in the report.
    if (!templateName.empty() && world.LoadTemplate(templateName, &error)) {
        enemy = world.Instantiate(templateName, position, glm::quat(1, 0, 0, 0));
    }
    if (!enemy) {
        world.ReportContent(
            fmt::format("{} on \"{}\": {}: cannot spawn \"{}\": {}", spawner.Type().Name(),
                        spawner.Object().Name(), where, templateName, error),
            true);
        return nullptr;
    }
    // The copy is active before the caller can set a field, so set-up must not count on running
    // ahead of activation.
    enemy->SetActive(true);
    return enemy;
}

// Keeps references only: the enemy and the spawner must outlive this object.
EnemySetup::EnemySetup(engine::SceneObject& enemy, const engine::Component& spawner)
    : enemy_(enemy), spawner_(spawner) {}

engine::Component* EnemySetup::Find(std::string_view type) const {
    for (size_t i = 0; i < enemy_.ComponentCount(); ++i) {
        engine::Component* c = enemy_.ComponentAt(i);
        if (TypeNameMatches(c->Type().Name(), type)) return c;
    }
    return nullptr;
}

void EnemySetup::Report(const std::string& what) const {
    // Copies of one template report once.
    enemy_.GetWorld().ReportContent(
        fmt::format("{} on \"{}\": spawned \"{}\" {}", spawner_.Type().Name(),
                    spawner_.Object().Name(), enemy_.Name(), what),
        false);
}

// Callers test the returned address alone; info is usable only when that is not null.
void* EnemySetup::FieldOf(std::string_view type, std::string_view field,
                          const engine::FieldInfo** info) {
    engine::Component* c = Find(type);
    if (!c) {
        Report(fmt::format("has no {}; its {} stays as authored", type, field));
        return nullptr;
    }
    *info = c->Type().FindField(field);
    if (!*info) {
        Report(fmt::format("has a {} without the field {}", type, field));
        return nullptr;
    }
    // The address lies inside the live component, so it is used at once and not stored.
    return (*info)->Get(c->ReflectedSelf());
}

EnemySetup& EnemySetup::Set(std::string_view type, std::string_view field,
                            const nlohmann::json& value) {
    const engine::FieldInfo* info = nullptr;
    void* address = FieldOf(type, field, &info);
    if (!address) return *this;
    try {
        // A value of the wrong kind raises LoadError here; catching it per field lets the
        // remaining fields of the chain still be written.
        engine::ReadContext ctx;
        info->ops->read(value, address, ctx);
    } catch (const engine::LoadError& e) {
        Report(fmt::format("has a {}.{} that cannot take {}: {}", type, field, value.dump(),
                           e.what()));
    }
    return *this;
}

EnemySetup& EnemySetup::Ref(std::string_view type, std::string_view field,
                            engine::Component* target) {
    // The owning object goes along only so that a report can name the target.
    return Point(type, field, target ? &target->Object() : nullptr, target);
}

EnemySetup& EnemySetup::Ref(std::string_view type, std::string_view field,
                            engine::SceneObject* target) {
    return Point(type, field, target, nullptr);
}

EnemySetup& EnemySetup::Point(std::string_view type, std::string_view field,
                              engine::SceneObject* object, engine::Component* component) {
    const engine::FieldInfo* info = nullptr;
    void* address = FieldOf(type, field, &info);
    if (!address) return *this;
    // The object is withheld when a component was given, so a component of the wrong type is
    // reported and not replaced by a fitting sibling.
    PointAt visitor(component ? nullptr : object, component);
    // A field type without a visit operation holds no reference to redirect; fitted then stays
    // false and the report below follows.
    if (info->ops->visit) info->ops->visit(address, visitor);
    if (!visitor.fitted) {
        Report(fmt::format("has a {}.{} that cannot point at \"{}\"", type, field,
                           object ? object->Name() : std::string()));
    }
    return *this;
}
