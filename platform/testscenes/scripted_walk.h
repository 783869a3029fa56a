#pragma once
// Walks the object's CharacterController through a list of timed moves, with gravity, and
// logs where each move ends (into walls, up ramps: what the controller met).

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/type_builder.h"

#include <vector>

namespace engine {

class CharacterController;

/// Walk along `direction` (flat, normalised) for `seconds`.
struct TimedMove {
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
    float seconds = 1.0f;
    static void Describe(TypeBuilder<TimedMove>& t);
};

class ScriptedWalk : public Component {
  public:
    std::vector<TimedMove> moves;
    float speed = 4.0f;  ///< m/s
    float gravity = -20.0f;

    void Start() override;
    void Update() override;
    static void Describe(TypeBuilder<ScriptedWalk>& t);

  private:
    void LogMoveEnd(size_t move);
    CharacterController* controller_ = nullptr;
    size_t move_ = 0;
    float elapsed_ = 0;
    float fall_ = 0;
    int sideHits_ = 0;  // frames of the current move that touched a side
};

}  // namespace engine
