#pragma once
// The base of every component. A component lives on one scene object and gets the hooks of
// its lifecycle, in this order: Awake (created), OnEnable, Start (before its first Update),
// then every frame Update and LateUpdate and every fixed step FixedUpdate, and OnDisable and
// OnDestroy at the end. Override hooks as public members: only types that override a per-frame
// hook are put on that hook's list.
//
// A component type describes its authored fields and callable methods next to the class:
//
//   class Spinner : public engine::Component {
//   public:
//       float speed = 90;
//       void Update() override;
//       void Boost(float by) { speed += by; }
//       static void Describe(engine::TypeBuilder<Spinner>& t) {
//           t.Field("speed", &Spinner::speed);
//           t.Method("Boost", &Spinner::Boost);
//       }
//   };
//
// and is registered once: `registry.Register<Spinner>("Demo.Spinner")`.

#include "platform/engine/handle.h"
#include "platform/engine/message.h"
#include "platform/engine/routine.h"

#include <cstdint>
#include <vector>

namespace engine {

class SceneObject;
class Transform;
class TypeInfo;
class World;
class SceneBuild;
class Collider;    // filled in by physics
struct Collision;  // filled in by physics
namespace detail {
struct ComponentAccess;
class HookLists;
class RoutineScheduler;
class InvokeQueue;
}  // namespace detail

class Component {
  public:
    Component();
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    /// The scene object this component is on.
    SceneObject& Object() const { return *object_; }
    /// The object's transform.
    engine::Transform& Transform() const;
    /// The world the object lives in.
    engine::World& GetWorld() const;
    /// The description of this component's type.
    const TypeInfo& Type() const { return *type_; }
    /// The object of the described type (what fields and methods are relative to).
    void* ReflectedSelf() const { return self_; }

    /// The enabled flag of this component.
    bool Enabled() const { return enabled_; }
    /// Enables or disables; runs OnEnable/OnDisable when the effective state changes.
    void SetEnabled(bool enabled);
    /// True while enabled on an object active in the hierarchy (its hooks run).
    bool IsActiveAndEnabled() const { return live_; }
    /// True once Destroy was called on it, its object or an ancestor of its object.
    bool IsDestroyPending() const;
    /// The weak-handle slot of this component.
    detail::SlotId HandleSlot() const { return slot_; }

    // --- lookups on the object (see SceneObject) ---
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    /// Tag comparison on the object.
    bool CompareTag(std::string_view tag) const;

    // --- object messages ---
    /// Calls the named method on every component of this object.
    void SendMessage(MethodName method, MessageArg arg = {}) const;
    /// Calls the named method on this object and every ancestor.
    void SendMessageUpwards(MethodName method, MessageArg arg = {}) const;

    // --- delayed calls of this component's own methods by name (scaled time) ---
    /// Calls the method after `seconds`.
    void Invoke(MethodName method, float seconds);
    /// Calls the method after `delay`, then every `rate` seconds (at most once a frame).
    void InvokeRepeating(MethodName method, float delay, float rate);
    /// Cancels the pending calls of one method.
    void CancelInvoke(MethodName method);
    /// Cancels every pending call of this component.
    void CancelInvoke();
    /// True while a call of the method is pending.
    bool IsInvoking(MethodName method) const;
    /// True while any call is pending.
    bool IsInvoking() const;

    // --- timed routines ---
    /// Starts a routine owned by this component; it runs at once up to its first wait.
    RoutineId StartRoutine(Routine routine);
    /// Stops one routine (nothing if it already ended).
    void StopRoutine(RoutineId id);
    /// Stops every routine of this component.
    void StopAllRoutines();

    // --- lifecycle hooks ---
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // --- hooks that services call ---
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(Collision& /*collision*/) {}
    virtual void OnCollisionStay(Collision& /*collision*/) {}
    virtual void OnCollisionExit(Collision& /*collision*/) {}
    virtual void OnAnimatorIK(int /*layer*/) {}

  private:
    friend class SceneObject;
    friend class SceneBuild;
    friend class World;
    friend struct detail::ComponentAccess;
    friend class detail::HookLists;
    friend class detail::RoutineScheduler;
    friend class detail::InvokeQueue;

    SceneObject* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    void* self_ = nullptr;
    detail::SlotId slot_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;
    bool destroyPending_ = false;
    bool destroyed_ = false;
    int32_t hookIndex_[3] = {-1, -1, -1};
    int32_t startIndex_ = -1;
    uint32_t routineCount_ = 0;
    uint32_t firstRoutine_ = 0;  // the chain of its routines in the scheduler (0: none)
    uint32_t invokeCount_ = 0;
};

}  // namespace engine
