/*
 * Generates cities in a stepped world and checks that the rest of the game can find and use what
 * was built. MakeCity runs the generator; the tests then compare its Layout and Boxes with the
 * scene, looking objects up by path, tag or component. They cover spawn markers and traffic,
 * physics layers, static batching, collapse and recovery, and shared meshes. The marker check runs
 * on a small tree built by hand, and the mesh tests turn batching off so that props keep their own
 * renderers.
 */
#include <gtest/gtest.h>

#include <set>

#include "enemies/building_broken.h"
#include "enemies/building_ctrl.h"
#include "enemies/building_smash.h"
#include "enemies/road_point.h"
#include "enemies/traffic_system_4.h"
#include "modes/city/city_checks.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/components/camera.h"
#include "platform/render/components/mesh_renderer.h"
#include "platform/render/components/particle_system.h"
#include "tests/modes/city_fixture.h"

namespace {

using citytest::CityTest;

// The path is relative to root, with child names joined by slashes. A path that leads nowhere
// gives null.
engine::SceneObject* Find(engine::SceneObject& root, const char* path) {
    engine::Transform* t = root.Transform().Find(path);
    return t ? &t->Object() : nullptr;
}

TEST_F(CityTest, LaysOutWhatSpawnersAndTrafficLookUp) {
    CityGenerator& g = MakeCity("Downtown");
    engine::SceneObject& city = g.Object();
    EXPECT_TRUE(g.Problems().empty());
    EXPECT_NE(world().Find("BornEnemySystem"), nullptr);

    // The chooser's holder carries a point of its own (dropped first), then one per entry.
    engine::SceneObject* born = Find(city, "TrafficSystem_4/BornTraffic");
    ASSERT_NE(born, nullptr);
    std::vector<RoadPoint*> points;
    born->GetComponentsInChildren<RoadPoint>(points);
    // The holder's own point is collected along with those of its children, so a layout with 6
    // entries must give 7.
    EXPECT_EQ(points.size(), g.Layout().entryPoints.size() + 1);
    // A point knows when a camera sees it, through its sunken visual.
    engine::SceneObject* eye = world().CreateObject("Eye");
    eye->AddComponent<engine::Camera>()->farClipPlane = 100.0f;
    // The camera hangs 30 above the first entry and looks straight down with a range of 100, so
    // that entry is in view while the last one is not. A frame has to run before the points know
    // it.
    eye->Transform().SetPosition(g.Layout().entryPoints.front() + glm::vec3(0, 30, 0));
    eye->Transform().SetEulerAngles({90, 0, 0});
    Frames(1);
    EXPECT_TRUE(Find(*born, "RoadPoint_0")->GetComponent<RoadPoint>()->isBeLook);
    EXPECT_FALSE(points.back()->isBeLook);
    ASSERT_NE(Find(city, "TrafficSystem_4")->GetComponent<TrafficSystem_4>(), nullptr);
    // The traffic system must hold a link to this very object; finding one with the right name is
    // not enough.
    EXPECT_EQ(Find(city, "TrafficSystem_4")->GetComponent<TrafficSystem_4>()->bornTraffic.Get(),
              born);

    for (const char* holder : {"AiBornCenter/Traffic_Car", "AiBornCenter/Traffic_NPC"}) {
        engine::SceneObject* h = Find(city, holder);
        ASSERT_NE(h, nullptr) << holder;
        EXPECT_GT(h->Transform().ChildCount(), 0u) << holder;
        for (engine::Transform* spawner : h->Transform().Children()) {
            engine::Transform* path = spawner->Find("_01");
            ASSERT_NE(path, nullptr);
            // Each spawner carries its own route: the children of "_01" are its waypoints, and the
            // first is checked to be a usable RoadPoint.
            EXPECT_GE(path->ChildCount(), 8u);
            EXPECT_NE(path->Child(0)->Object().GetComponent<RoadPoint>(), nullptr);
        }
    }
    engine::SceneObject* groups = Find(city, "BornEnemyGroups");
    ASSERT_NE(groups, nullptr);
    // One group per patrol in the layout, so a patrol that was planned but not built shows up as a
    // difference in the counts.
    EXPECT_EQ(groups->Transform().ChildCount(), g.Layout().patrols.size());
    EXPECT_NE(Find(*groups, "BornEnemyGroup_0/IsBorn/Point_0"), nullptr);
    EXPECT_NE(Find(*groups, "BornEnemyGroup_0/Npc"), nullptr);
}

TEST_F(CityTest, SurfacesCarryTheLayersTheProbesTest) {
    CityGenerator& g = MakeCity("Downtown");
    const city::Building& first = g.Layout().buildings.front();
    engine::SceneObject* b = world().Find(first.name);
    ASSERT_NE(b, nullptr);
    // layer of each collider-carrying object: body, web wall, roof ground, flight floor
    const std::pair<engine::SceneObject*, int> expected[] = {
        {b, 10}, {Find(*b, "WebWall"), 8}, {Find(*b, "RoofTop"), 9}, {Find(*b, "FlightFloor"), 7}};
    for (auto [o, layer] : expected) {
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->Layer(), layer) << o->Name();
        bool hasBox = false;
        // Colliders are looked up in the generator's box list by the object they belong to, so the
        // layer is known to sit on something a ray can hit.
        for (const city::StaticBox& box : g.Boxes()) hasBox |= box.object == o;
        EXPECT_TRUE(hasBox) << o->Name() << " has no collider";
    }
    engine::SceneObject* streets = Find(g.Object(), "Streets");
    ASSERT_NE(streets, nullptr);
    EXPECT_EQ(streets->Layer(), 9);
    EXPECT_EQ(streets->Tag(), "Ground");
    EXPECT_TRUE(streets->IsStatic());
    EXPECT_EQ(Find(*streets, "FlightFloor")->Layer(), 7);

    // What the heroes' probes hit, by layer: the road, the roof, the wall and the web wall.
    Frames(1);
    const glm::vec2 c = first.footprint.Center();
    // The footprint is flat, so its y is the world's z. The ray starts 50 above the building's
    // height, clear of the roof.
    const glm::vec3 above{c.x, first.height + 50.0f, c.y};
    const glm::vec3 crossing = g.Layout().entryPoints.front() + glm::vec3(0, 5, 0);
    // One unit outside the low x side and 3 above the ground, so a ray along +x must meet the wall
    // at exactly footprint.min.x.
    const glm::vec3 beside{first.footprint.min.x - 1.0f, 3.0f, c.y};  // on the pavement
    struct Probe {
        glm::vec3 from, dir;
        int layer;
        const char* object;
        float at;  // expected height or x of the hit
    } probes[] = {
        {crossing, {0, -1, 0}, 9, "Streets", 0.0f},
        {crossing, {0, -1, 0}, 7, "FlightFloor", 0.0f},
        {above, {0, -1, 0}, 9, "RoofTop", first.height + 0.75f},
        {above, {0, -1, 0}, 7, "FlightFloor", first.height + 0.75f},
        {beside, {1, 0, 0}, 10, first.name.c_str(), first.footprint.min.x},
        {beside, {1, 0, 0}, 8, "WebWall", first.footprint.min.x},
    };
    for (const Probe& p : probes) {
        engine::RaycastHit hit;
        ASSERT_TRUE(
            engine::PhysicsWorld::Of(world()).Raycast(p.from, p.dir, hit, 500.0f, 1u << p.layer))
            << "layer " << p.layer;
        EXPECT_EQ(hit.object->Name(), p.object) << "layer " << p.layer;
        // A vertical ray is judged by the height of its hit and a level one by x. For a building
        // 20 high, both downward rows expect 20.75.
        EXPECT_NEAR(p.dir.y != 0 ? hit.point.y : hit.point.x, p.at, 0.05f) << "layer " << p.layer;
    }
}

TEST_F(CityTest, StillCityIsBatchedAndCollapsibleBuildingsAreNot) {
    CityGenerator& g = MakeCity("Downtown");
    std::vector<engine::MeshRenderer*> renderers;
    g.Object().GetComponentsInChildren<engine::MeshRenderer>(renderers, true);
    size_t drawing = 0, batches = 0;
    for (engine::MeshRenderer* r : renderers) {
        // The list may hold renderers that are switched off, and counting those would hide whether
        // batching really replaced them.
        if (!r->Enabled() || !r->Object().ActiveInHierarchy()) continue;
        if (r->Object().GetComponent<RoadPoint>()) continue;  // a point's visual
        ++drawing;
        if (r->Object().Transform().Parent()->Object().Name() == "StaticBatches") ++batches;
    }
    EXPECT_GT(batches, 0u);
    int collapsible = 0;
    for (const city::Building& b : g.Layout().buildings) {
        if (b.tag == "Building") continue;
        ++collapsible;
        engine::SceneObject* o = world().Find(b.name);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->Tag(), b.tag);
        // A building that can fall must stay out of the batches, since its facade has to be hidden
        // on its own later. Its rubble is already there, but inactive.
        EXPECT_FALSE(o->IsStatic());
        EXPECT_TRUE(o->GetComponentInChildren<engine::MeshRenderer>()->Enabled());
        engine::SceneObject* rubble = Find(*o, "DesGroup");
        ASSERT_NE(rubble, nullptr);
        EXPECT_FALSE(rubble->ActiveSelf());
        EXPECT_GT(rubble->Transform().ChildCount(), 0u);
    }
    EXPECT_GT(collapsible, 0);
    // Only batches and the collapsible buildings' own parts still draw.
    EXPECT_LT(drawing - batches, size_t(collapsible) * 8);
}

TEST_F(CityTest, ACollapsibleBuildingFallsIntoPiecesOfItsOwnFacadeAndStandsAgain) {
    MakeCity("Downtown");
    std::vector<engine::SceneObject*> smashable;
    world().FindAllWithTag("BuildingCanDestory", smashable);
    ASSERT_FALSE(smashable.empty());
    for (engine::SceneObject* o : smashable) {  // the buildings (their web walls share the tag)
        if (o->GetComponent<BuildingCtrl>()) {
            EXPECT_NE(o->GetComponent<BuildingSmash>(), nullptr) << o->Name() << " answers rounds";
        }
    }
    std::vector<engine::SceneObject*> breakable;
    world().FindAllWithTag("BuildingCanBroken", breakable);
    ASSERT_FALSE(breakable.empty());
    // The tag may have been found on a web wall, so the search goes up to the object that has the
    // BuildingCtrl.
    engine::SceneObject& b = breakable.front()->GetComponentInParent<BuildingCtrl>()->Object();
    auto* ctrl = b.GetComponent<BuildingCtrl>();
    ASSERT_NE(ctrl, nullptr);
    EXPECT_EQ(b.GetComponent<BuildingSmash>(), nullptr);
    engine::SceneObject* facade = Find(b, "Facade");
    engine::SceneObject* group = Find(b, "DesGroup");
    ASSERT_TRUE(facade && group);
    EXPECT_NE(group->GetComponent<BuildingBroken>(), nullptr);
    Frames(1);
    // A frame has run by now, so errors raised while the components start up are included.
    EXPECT_EQ(world().ContentErrorCount(), 0u);

    // Nine hits are enough to bring the building down; the facade and web wall then give way to
    // the rubble group.
    for (int i = 0; i < 9; ++i) b.SendMessage("Broken");
    EXPECT_TRUE(group->ActiveSelf());
    EXPECT_FALSE(facade->ActiveInHierarchy());
    EXPECT_FALSE(Find(b, "WebWall")->ActiveInHierarchy()) << "nothing to climb or web";
    size_t pieces = 0;
    for (engine::Transform* child : group->Transform().Children()) {
        engine::SceneObject& p = child->Object();
        // The dust sits among the pieces but has no body or facade material, so it is checked
        // separately and not counted.
        if (auto* dust = p.GetComponent<engine::ParticleSystem>()) {
            EXPECT_TRUE(dust->IsPlaying());
            continue;
        }
        ++pieces;
        EXPECT_NE(p.GetComponent<engine::Rigidbody>(), nullptr);
        // The pointers are compared, so a piece has to use the facade's own material and not one
        // that merely looks alike.
        EXPECT_EQ(p.GetComponent<engine::MeshRenderer>()->SharedMaterial(),
                  facade->GetComponent<engine::MeshRenderer>()->SharedMaterial());
    }
    EXPECT_GE(pieces, 8u);

    // Runs 4560 frames, long enough for the rubble to be put away and the building to stand again.
    Frames(60 * 76);
    EXPECT_FALSE(group->ActiveSelf());
    EXPECT_TRUE(facade->ActiveInHierarchy());
    std::vector<engine::Collider*> colliders;
    b.GetComponentsInChildren(colliders);
    // A collider left off after the recovery would give a building that is visible but can be
    // walked or shot through.
    for (engine::Collider* c : colliders)
        EXPECT_TRUE(c->IsActiveAndEnabled()) << engine::ObjectPath(c->Object());
    EXPECT_TRUE(ctrl->Enabled());
}

TEST_F(CityTest, UnreadablePlanIsABadAssetAndTheDefaultCityStillLoads) {
    // Made before the city, so that it is already in place when the plan fails to load.
    engine::LogCapture log;
    CityGenerator& g = MakeCity("NoSuchPlan");
    // The bad plan counts as one error naming the file, and the layout still has to be a full city
    // of at least 64 buildings.
    EXPECT_EQ(world().ContentErrorCount(), 1u);
    EXPECT_NE(world().FirstContentError().find("city/NoSuchPlan.json"), std::string::npos)
        << world().FirstContentError();
    EXPECT_GE(g.Layout().buildings.size(), 64u);
    EXPECT_NE(world().Find("BornEnemySystem"), nullptr);
}

TEST_F(CityTest, MarkersMissingTheirPartsAreNamed) {
    engine::SceneObject* root = world().CreateObject("City");
    // Adds a named child and returns it, so that calls can be nested to build a branch in one
    // line.
    auto child = [&](engine::SceneObject& parent, const char* name) -> engine::SceneObject& {
        engine::SceneObject* o = world().CreateObject(name);
        o->Transform().SetParent(&parent.Transform(), false);
        return *o;
    };
    engine::SceneObject& groups = child(*root, "BornEnemyGroups");
    engine::SceneObject& good = child(groups, "Good");
    child(good, "IsBorn");
    child(good, "Npc");
    // This group has no "IsBorn", the first of three planted gaps; the others are "Bare" and
    // "WayPoint_1", which have no RoadPoint. The complete markers beside them must not be
    // reported.
    child(child(groups, "NoPatrol"), "Npc");
    engine::SceneObject& born = child(child(*root, "TrafficSystem_4"), "BornTraffic");
    born.AddComponent<RoadPoint>();
    child(born, "Bare");
    engine::SceneObject& path = child(child(child(*root, "AiBornCenter"), "Cars"), "_01");
    child(path, "WayPoint_0").AddComponent<RoadPoint>();
    child(path, "WayPoint_1");

    std::vector<std::string> problems;
    city::CheckCityMarkers(*root, problems);
    // Exactly three, in the order groups, traffic, paths, because the checks below go by index.
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_NE(problems[0].find("\"City/BornEnemyGroups/NoPatrol\" has no child \"IsBorn\""),
              std::string::npos)
        << problems[0];
    EXPECT_NE(problems[1].find("\"City/TrafficSystem_4/BornTraffic/Bare\" has no RoadPoint"),
              std::string::npos)
        << problems[1];
    EXPECT_NE(problems[2].find("\"City/AiBornCenter/Cars/_01/WayPoint_1\""), std::string::npos)
        << problems[2];
}

}  // namespace

namespace {

TEST_F(CityTest, PropsOfOneShapeShareOneMeshOfThatShape) {
    CityGenerator& g = MakeCity("Downtown", 0, false);
    std::vector<engine::MeshRenderer*> renderers;
    g.Object().GetComponentsInChildren<engine::MeshRenderer>(renderers);
    // Sets of mesh pointers count distinct meshes: a hundred lamp posts sharing one mesh add one
    // entry.
    std::set<const engine::Mesh*> poles, wheels;
    for (engine::MeshRenderer* r : renderers) {
        const std::string& name = r->Object().Name();
        // Local bounds leave out the object's own scale, so the height must be in the mesh itself
        // and not come from stretching a common pole.
        const engine::Aabb& b = r->SharedMesh()->LocalBounds();
        if (name == "Pole" && r->Object().Transform().Parent()->Object().Name() == "LampPost") {
            poles.insert(r->SharedMesh().get());
            const float h = b.max.y - b.min.y;
            EXPECT_TRUE(std::abs(h - 7.0f) < 1e-3f || std::abs(h - 4.0f) < 1e-3f) << h;
        } else if (name.rfind("Wheel_", 0) == 0) {
            // The rfind call with position 0 tests for the prefix, so names such as "Wheel_0" and
            // "Wheel_1" both count.
            wheels.insert(r->SharedMesh().get());
            EXPECT_GT(b.max.y - b.min.y, 0.5f);  // a round wheel, standing on its rim
        }
    }
    EXPECT_EQ(poles.size(), 2u);  // street and park lamps
    // Parked cars are the car models: every car of a style turns the same wheel mesh.
    EXPECT_GE(wheels.size(), 1u);
    EXPECT_LE(wheels.size(), 4u);
}

// Parked cars are the traffic's car models: one paint body and four wheels each, on the shared
// vehicle material, in more than one style and paint along the streets.
TEST_F(CityTest, ParkedCarsAreTheCarModelsInMixedLooks) {
    CityGenerator& g = MakeCity("Downtown", 0, false);
    std::vector<engine::Transform*> cars;
    // Walks the whole tree with a list of nodes still to visit. The order does not matter, since
    // cars are only collected.
    std::vector<engine::Transform*> open{&g.Object().Transform()};
    while (!open.empty()) {
        engine::Transform* t = open.back();
        open.pop_back();
        if (t->Object().Name() == "ParkedCar") cars.push_back(t);
        for (engine::Transform* c : t->Children()) open.push_back(c);
    }
    ASSERT_GT(cars.size(), 10u);
    std::set<const engine::Mesh*> bodies;
    for (engine::Transform* car : cars) {
        int paints = 0, wheels = 0;
        for (engine::Transform* part : car->Children()) {
            auto* r = part->Object().GetComponent<engine::MeshRenderer>();
            // Children that draw nothing are passed over, so they count as neither body nor wheel.
            if (!r) continue;
            EXPECT_EQ(r->SharedMaterial()->Name(), "Vehicles/Palette");
            const std::string& name = part->Object().Name();
            if (name.rfind("Body_", 0) == 0) {
                ++paints;
                bodies.insert(r->SharedMesh().get());
            }
            wheels += name.rfind("Wheel_", 0) == 0 ? 1 : 0;
        }
        EXPECT_EQ(paints, 1);
        EXPECT_EQ(wheels, 4);
    }
    // With one material for all parts, a different style or paint can only show as a different
    // body mesh, so distinct meshes are what is counted.
    EXPECT_GE(bodies.size(), 6u);
}

}  // namespace
