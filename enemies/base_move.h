#pragma once

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/math.h"
#include "platform/engine/type_builder.h"

namespace engine {
class SceneObject;
}

/// The base of the enemies' movement drivers: speed and gait, how they chase the hero and
/// when they give up, and the distance beyond which they remove themselves.
class BaseMove : public engine::Component {
  public:
    float moveSpeed = 1.0f;         ///< base navigation speed
    float moveSpeedTurns = 1.0f;    ///< gait and speed factor: 0 stands, 1 walks, 2 runs
    glm::vec2 trackingDis{0.0f};    ///< x: how far short of the hero it aims; y: where it stops
    bool isActiveTracking = false;  ///< chases the hero on its own
    float activeTrackingStartDis = 0.0f;  ///< distance to the hero within which a chase starts
    float activeTrackingDis = 0.0f;       ///< leash: how far from its waypoint a chase may go
    float activeTrackingDur = 0.0f;       ///< chase time limit (s)
    engine::Handle<engine::SceneObject> target;  ///< the hero
    bool isBeattackTracking = false;             ///< a patroller chases the hero once hit
    float hideDis = 50.0f;                       ///< despawn distance from the hero

    /// Steers towards the current waypoint.
    virtual void MoveDirAction() = 0;
    /// Steers towards the hero.
    virtual void MovePlayer() = 0;
    /// Stands still.
    virtual void StopMove() = 0;
    /// Takes the enemy out of play.
    virtual void DestoryThis() = 0;

    template <class D>
    static void Describe(engine::TypeBuilder<D>& t) {
        t.Field("moveSpeed", &BaseMove::moveSpeed)
            .Range(0, 1000)
            .Field("moveSpeedTurns", &BaseMove::moveSpeedTurns)
            .Range(0, 2)
            .Field("trackingDis", &BaseMove::trackingDis)
            .Field("isActiveTracking", &BaseMove::isActiveTracking)
            .Field("activeTrackingStartDis", &BaseMove::activeTrackingStartDis)
            .Field("activeTrackingDis", &BaseMove::activeTrackingDis)
            .Field("activeTrackingDur", &BaseMove::activeTrackingDur)
            .Field("target", &BaseMove::target)
            .Field("isBeattackTracking", &BaseMove::isBeattackTracking)
            .Field("hideDis", &BaseMove::hideDis)
            .Range(0, 100000);
    }
};
