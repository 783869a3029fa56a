#pragma once
// Small general components of the engine itself, usable from any scene: they keep the first
// scene alive with real work before the game's own components arrive, and serve tests.

#include "platform/engine/registry.h"
#include "platform/engine/world.h"

#include <string>
#include <vector>

namespace engine {

/// Turns its object at a steady rate ("Engine.Rotator").
class Rotator : public Component {
  public:
    glm::vec3 degreesPerSecond{0.0f, 90.0f, 0.0f};
    bool selfSpace = true;

    void Update() override;
    /// Turns the other way.
    void Reverse() { degreesPerSecond = -degreesPerSecond; }
    static void Describe(TypeBuilder<Rotator>& t);
};

/// Rolls wheel objects about their own x axis by how far its object moves along its forward
/// axis, so the wheels turn with whatever drives the object ("Engine.WheelRoll"). A jump of
/// more than maxStep in one frame (a teleport) turns nothing.
class WheelRoll : public Component {
  public:
    std::vector<Handle<SceneObject>> wheels;  ///< The wheels, turned about their local x.
    float radius = 0.35f;                     ///< Wheel radius in metres (0.05..5).
    float maxStep = 5.0f;                     ///< Metres per frame above which it is a jump.

    void Start() override;
    void LateUpdate() override;
    static void Describe(TypeBuilder<WheelRoll>& t);

  private:
    glm::vec3 last_{0.0f};
};

/// Makes copies of a template at intervals around itself and removes them after a lifetime
/// ("Engine.Spawner").
class Spawner : public Component {
  public:
    TemplateRef templateName;
    float interval = 1.0f;
    float lifetime = 2.0f;
    int maxAlive = 8;
    glm::vec3 spread{1.0f, 0.0f, 1.0f};

    void Start() override;
    /// Makes one copy now (when fewer than maxAlive live).
    void Spawn();
    /// Number of copies alive.
    int AliveCount() const;
    static void Describe(TypeBuilder<Spawner>& t);

  private:
    std::vector<Handle<SceneObject>> alive_;
};

/// Switches another object on and off with a timed routine ("Engine.Blinker").
class Blinker : public Component {
  public:
    Handle<SceneObject> target;
    float period = 0.5f;

    void Start() override;
    Routine Blink();
    static void Describe(TypeBuilder<Blinker>& t);
};

/// Sends an object message to a target every period ("Engine.Pulse").
class Pulse : public Component {
  public:
    Handle<SceneObject> target;
    std::string method = "OnPulse";
    float period = 1.0f;
    bool upwards = false;

    void OnEnable() override;
    void OnDisable() override;
    /// Sends the message once, with the count of pulses so far.
    void Send();
    int Count() const { return count_; }
    static void Describe(TypeBuilder<Pulse>& t);

  private:
    int count_ = 0;
};

/// Registers the engine's own components ("Engine.Rotator", ...).
void RegisterEngineComponents(Registry& registry);

}  // namespace engine
