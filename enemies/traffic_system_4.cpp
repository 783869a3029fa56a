/*
 * Keeps outPoint up to date from a list of road points gathered once. Start fills roadList from
 * the children of bornTraffic and launches Choose, which calls ChoosePoint on a timer. outPoint
 * carries over between passes, so each pass improves on the last choice and does not start afresh.
 */
#include "enemies/traffic_system_4.h"

#include <fmt/format.h>

#include "core/game_manager.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/type_builder.h"
#include "platform/engine/world.h"

void TrafficSystem_4::Start() {
    CollectRoadPoints();
    StartRoutine(Choose());
}

void TrafficSystem_4::CollectRoadPoints() {
    roadList.clear();
    engine::SceneObject* root = bornTraffic.Get();
    // Without a parent the list stays empty, and the passes that follow find nothing to choose
    // from.
    if (!root) {
        GetWorld().ReportContent(fmt::format("TrafficSystem_4 on \"{}\": bornTraffic is not set; "
                                             "enemies have nowhere to enter",
                                             Object().Name()),
                                 false);
        return;
    }
    std::vector<RoadPoint*> found;
    root->GetComponentsInChildren(found, true);
    for (RoadPoint* point : found) {
        // The parent's own marker (if it has one) is no candidate.
        if (&point->Object() != root) roadList.emplace_back(point);
    }
    if (roadList.empty()) {
        GetWorld().ReportContent(fmt::format("TrafficSystem_4 on \"{}\": no RoadPoint below \"{}\"",
                                             Object().Name(), root->Name()),
                                 false);
    }
}

void TrafficSystem_4::ChoosePoint() {
    const engine::SceneObject* hero = BaseMonoManager::GameManager::Instance()->Player();
    for (const engine::Handle<RoadPoint>& handle : roadList) {
        RoadPoint* p = handle.Get();
        if (!p) continue;  // a road point that went away with its block
        // Read again for each point, so later points compete with the choice made earlier in the
        // same pass.
        engine::SceneObject* chosen = outPoint.Get();
        const RoadPoint* chosenPoint = chosen ? chosen->GetComponent<RoadPoint>() : nullptr;
        // An empty choice, or one a camera sees, gives way to the current point whatever its
        // distance.
        if (!chosen || (chosenPoint && chosenPoint->isBeLook)) {
            outPoint = &p->Object();
            chosen = &p->Object();
        }
        if (!hero) continue;
        const glm::vec3 h = hero->Transform().Position();
        // Only a strictly nearer point wins: against a choice at 20 m, one at 15 m takes over and
        // one at 18 m then does not. A point just chosen above is compared with itself and changes
        // nothing.
        if (glm::distance(p->Transform().Position(), h) <
            glm::distance(chosen->Transform().Position(), h)) {
            outPoint = &p->Object();
        }
    }
}

engine::Routine TrafficSystem_4::Choose() {
    // Unless it was set beforehand, outPoint is empty for this first second, so its readers must
    // cope with that.
    co_await engine::Wait(1.0f);
    while (true) {
        ChoosePoint();
        co_await engine::Wait(0.5f);
    }
}

void TrafficSystem_4::Describe(engine::TypeBuilder<TrafficSystem_4>& t) {
    t.Field("m_Radius", &TrafficSystem_4::m_Radius)
        .Field("bornTraffic", &TrafficSystem_4::bornTraffic)
        .Field("outPoint", &TrafficSystem_4::outPoint)
        .Field("count", &TrafficSystem_4::count)
        .Field("isS", &TrafficSystem_4::isS);
}
