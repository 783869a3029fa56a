/*
 * Builds road points for the spawner tests and finds objects by name. The search goes depth first
 * from each root of the world, so a parent comes before its children in the result.
 */
#include "tests/enemies/spawner_fixture.h"

#include "platform/render/components/mesh_renderer.h"

namespace spawnertest {

namespace {

void CollectNamed(engine::SceneObject& object, const std::string& name,
                  std::vector<engine::SceneObject*>& out) {
    // An object waiting to be destroyed is left out, but its children are still searched.
    if (object.Name() == name && !object.IsDestroyPending()) out.push_back(&object);
    for (engine::Transform* child : object.Transform().Children()) {
        CollectNamed(child->Object(), name, out);
    }
}

}  // namespace

RoadPoint* SpawnerTestBase::AddRoadPoint(engine::SceneObject* parent, glm::vec3 position,
                                         bool visual) {
    engine::SceneObject* point = world().CreateObject("RoadPoint");
    // Parented before it is placed, so the position is set with the parent already in effect.
    if (parent) point->Transform().SetParent(&parent->Transform());
    point->Transform().SetPosition(position);
    if (visual) point->AddComponent<engine::MeshRenderer>();
    return point->AddComponent<RoadPoint>();
}

std::vector<engine::SceneObject*> SpawnerTestBase::Named(const std::string& name) {
    std::vector<engine::SceneObject*> out;
    for (engine::SceneObject* root : world().Roots()) {
        CollectNamed(*root, name, out);
    }
    return out;
}

}  // namespace spawnertest
