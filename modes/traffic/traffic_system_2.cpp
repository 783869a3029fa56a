/*
 * Feeds cars onto a path where no camera sees them appear. Run, launched by Start, makes one
 * SpawnPass every 5 seconds; a pass without room or a fitting waypoint makes nothing and the next
 * one tries again. The limit is not tested on its own but goes into WaypointBeforeView, which
 * finds no waypoint when the container is full.
 */
#include "modes/traffic/traffic_system_2.h"

#include <algorithm>

#include <fmt/format.h>

#include "enemies/enemy_setup.h"
#include "modes/traffic/traffic_car.h"
#include "modes/traffic/waypoints.h"
#include "platform/engine/random.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/type_builder.h"
#include "platform/engine/world.h"

void TrafficSystem_2::Describe(engine::TypeBuilder<TrafficSystem_2>& t) {
    t.Field("m_Radius", &TrafficSystem_2::m_Radius)
        .Field("bornTraffic", &TrafficSystem_2::bornTraffic)
        .Field("Car", &TrafficSystem_2::Car);
    t.Child("_01", &TrafficSystem_2::path_, "_01")
        .Child("Car", &TrafficSystem_2::container_, "Car");
}

void TrafficSystem_2::Start() {
    StartRoutine(Run());
}

int TrafficSystem_2::CarCount() const {
    return container_ ? traffic::LiveChildren(*container_) : 0;
}

bool TrafficSystem_2::CanSpawn() const {
    return traffic::SpawnerReady(*this, path_, container_, Car, "Car");
}

engine::SceneObject* TrafficSystem_2::SpawnPass() {
    if (!CanSpawn()) return nullptr;
    const int k = traffic::WaypointBeforeView(*path_, 0, CarCount() < kMaxCars);
    if (k < 0) return nullptr;
    // The first four templates take part; a shorter list draws from what it has.
    const int used = std::min(static_cast<int>(Car.size()), kTemplatesUsed);
    // Six templates give used = 4, so r is at most 3; two give at most 1. CanSpawn has turned an
    // empty list away, so used is at least 1.
    const size_t r = static_cast<size_t>(engine::Random::Range(0, used - 1));
    const glm::vec3 at = path_->Transform().Children()[static_cast<size_t>(k)]->Position();
    engine::SceneObject* car = SpawnEnemy(*this, Car[r], at, fmt::format("Car[{}]", r));
    if (!car) return nullptr;
    if (TrafficCar* driver = car->GetComponent<TrafficCar>()) {
        // k is the waypoint the car stands on, so its first free step finds it reached and drives
        // on to k + 1, the seen one.
        driver->moveIndex = k;
        driver->move = path_;
    } else {
        GetWorld().ReportContent(fmt::format("TrafficSystem_2 on \"{}\": \"{}\" has no TrafficCar; "
                                             "it stands where it was made",
                                             engine::ObjectPath(Object()), Car[r]),
                                 false);
    }
    // CarCount looks only at the container's children, so without this the limit would never be
    // met.
    car->Transform().SetParent(&container_->Transform());
    return car;
}

engine::Routine TrafficSystem_2::Run() {
    // Spawners under one parent start 0.01 s apart: sibling 3 waits 0.03 s.
    co_await engine::Wait(static_cast<float>(Transform().SiblingIndex()) * 0.01f);
    while (true) {
        SpawnPass();
        co_await engine::Wait(5.0f);
    }
}
