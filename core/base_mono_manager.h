#pragma once

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/type_builder.h"
#include "platform/engine/world.h"

namespace BaseMonoManager {

/// Scene-singleton base of manager component T: `Instance()` finds or creates the one T.
/// Its creation hook makes the manager persistent, and a later copy destroys itself; a manager
/// that overrides Awake without calling this one stays a plain member of its scene.
template <class T>
class BaseMonoManger : public engine::Component {
  public:
    /// The live T: the known one, else the first found in the loaded scenes, else a new object
    /// named after T's full type name carrying a new T.
    static T* Instance();
    /// The T that Instance last returned or that claimed the slot, or null; never searches or
    /// creates (for per-frame checks).
    static T* Existing() { return _instance.Get(); }

    /// Marks this object persistent and claims the slot, or destroys this object when a live
    /// T already holds it.
    void Awake() override;

  protected:
    /// The T that Instance returns (empty until found, created or claimed).
    static inline engine::Handle<T> _instance;
};

template <class T>
T* BaseMonoManger<T>::Instance() {
    engine::World* world = engine::World::Current();
    if (!_instance && world) _instance = world->FindObjectOfType<T>();
    if (!_instance && world) {
        engine::SceneObject* object = world->CreateObject(engine::TypeOf<T>().Name());
        T* created = object->AddComponent<T>();
        if (!_instance) _instance = created;
    }
    return _instance.Get();
}

template <class T>
void BaseMonoManger<T>::Awake() {
    Object().MarkPersistent();
    if (_instance && _instance.Get() != static_cast<T*>(this)) {
        GetWorld().Destroy(&Object());
        return;
    }
    _instance = static_cast<T*>(this);
}

}  // namespace BaseMonoManager

/// The same singleton base, as the arcade controller and the ad bridge name it.
template <class T>
using BaseMonoManger = BaseMonoManager::BaseMonoManger<T>;

namespace Modularity {
/// The same singleton base, as the CSV data manager names it.
template <class T>
using BaseManager = BaseMonoManager::BaseMonoManger<T>;
}  // namespace Modularity
