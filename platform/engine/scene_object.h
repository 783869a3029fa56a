#pragma once
// A scene object: name, tag, layer (0..31), active flag, transform and components. Objects are
// made by World (CreateObject, Instantiate, scene loads) and destroyed by World::Destroy.

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/message.h"
#include "platform/engine/transform.h"
#include "platform/engine/type_builder.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;

class SceneObject {
  public:
    SceneObject(World& world, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    /// Layer 0..31 (for masks: 1u << Layer()).
    int Layer() const { return layer_; }
    /// Sets the layer; values outside 0..31 are clamped with a warning.
    void SetLayer(int layer);

    /// The object's own active flag.
    bool ActiveSelf() const { return activeSelf_; }
    /// True when this object and all its ancestors are active (and it is in the world).
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    /// Activates or deactivates; runs OnEnable/OnDisable below it and ends its routines.
    void SetActive(bool active);

    /// True for scenery that never moves: the navmesh bake and static batching take it.
    bool IsStatic() const { return static_; }
    /// Marks the object static or not; `recursive` does the same to everything below it.
    void SetStatic(bool isStatic, bool recursive = false);

    engine::Transform& Transform() { return transform_; }
    const engine::Transform& Transform() const { return transform_; }
    /// The world that owns this object.
    engine::World& GetWorld() const { return *world_; }
    /// The parent object, or null for a root.
    SceneObject* Parent() const;

    // --- components ---
    /// Adds a new component of type T (Awake and OnEnable run at once when active).
    template <class T>
    T* AddComponent() {
        return static_cast<T*>(AddComponent(TypeOf<T>()));
    }
    /// Adds a new component of a described component type.
    Component* AddComponent(const TypeInfo& type);
    /// The first component of type T (or derived from it), or null.
    template <class T>
    T* GetComponent() const;
    /// Appends every component of type T to `out`.
    template <class T>
    void GetComponents(std::vector<T*>& out) const;
    /// The first component of type T on this object or below (active objects only, unless
    /// includeInactive), depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    /// Appends every component of type T on this object and below.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    /// The first component of type T on this object or an ancestor.
    template <class T>
    T* GetComponentInParent() const;
    /// Number of components.
    size_t ComponentCount() const { return components_.size(); }
    /// Component by order.
    Component* ComponentAt(size_t index) const { return components_[index].get(); }

    // --- lookups ---
    /// A descendant by a path of names separated by "/" ("Canvas/HpFile"), or null.
    SceneObject* FindChild(std::string_view path) const;

    // --- object messages ---
    /// Calls the named method on every component of this object (nothing when inactive);
    /// components without the method ignore it.
    void SendMessage(MethodName method, MessageArg arg = {}) {
        if (activeInHierarchy_) CallMethod(method, arg);
    }
    /// The same on this object, then on each ancestor.
    void SendMessageUpwards(MethodName method, MessageArg arg = {});
    /// The same on this object and every active descendant.
    void BroadcastMessage(MethodName method, MessageArg arg = {});

    // --- lifetime ---
    /// Keeps this object's hierarchy (its root) alive across scene loads.
    void MarkPersistent();
    /// True when this object's root survives scene loads.
    bool IsPersistent() const;
    /// True once Destroy was called on it or an ancestor (it goes at the end of the frame).
    bool IsDestroyPending() const;
    /// True for the stored originals of templates (never active, never in the scene).
    bool IsTemplateOriginal() const { return isTemplate_; }
    /// The weak-handle slot of this object.
    detail::SlotId HandleSlot() const { return slot_; }

  private:
    friend class World;
    friend class Component;
    friend class SceneBuild;
    void CallMethod(MethodName method, MessageArg arg) {
        // Handlers may add components: read each entry before its call. A handler that throws
        // is logged, as hooks are, and the other receivers still get the message.
        const size_t n = dispatch_.size();
        for (size_t i = 0; i < n; ++i) {
            const MethodDispatch& d = dispatch_[i];
            const MethodInfo* m = LookUpMethod(d.table, d.mask, method.hash);
            if (!m) continue;
            Component* c = d.component;
            try {
                if (!m->Call(d.self, c, arg)) [[unlikely]]
                    LogArgumentMismatch(method.text, *c, *m, arg);
            } catch (...) {
                LogHandlerException(method.text, *c);
            }
        }
    }
    [[gnu::cold]] static void LogArgumentMismatch(std::string_view method, const Component& c,
                                                  const MethodInfo& m, MessageArg arg);
    [[gnu::cold]] static void LogHandlerException(std::string_view method, Component& c);
    template <class T>
    T* FindInChildren(bool includeInactive) const;
    Component* Attach(Component* component);

    // What a message needs of each component, side by side: one array walk per message.
    struct MethodDispatch {
        const MethodInfo* table;
        size_t mask;
        void* self;
        Component* component;
    };
    /// Stops messages to a component that is being destroyed.
    void MuteMessages(Component& component);
    /// Forgets a component that is gone.
    void DropDispatch(Component& component);

    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool inWorld_ = false;
    bool persistent_ = false;
    bool destroyPending_ = false;
    bool destroyed_ = false;
    bool isTemplate_ = false;
    bool static_ = false;
    detail::SlotId slot_;
    size_t worldIndex_ = 0;
    engine::Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<MethodDispatch> dispatch_;
};

/// The "a/b/c" path of an object from its root, for messages.
std::string ObjectPath(const SceneObject& object);

// --- template definitions ---

template <class T>
T* SceneObject::GetComponent() const {
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
    }
    return nullptr;
}

template <class T>
void SceneObject::GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
    }
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    return FindInChildren<T>(includeInactive);
}

template <class T>
T* SceneObject::FindInChildren(bool includeInactive) const {
    if (T* t = GetComponent<T>()) return t;
    for (engine::Transform* child : transform_.Children()) {
        const SceneObject& o = child->Object();
        if (!includeInactive && !o.activeInHierarchy_) continue;
        if (T* t = o.FindInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
void SceneObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    GetComponents(out);
    for (engine::Transform* child : transform_.Children()) {
        child->Object().GetComponentsInChildren(out, includeInactive);
    }
}

template <class T>
T* SceneObject::GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->Parent()) {
        if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return object_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return object_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return object_->GetComponentInParent<T>();
}

}  // namespace engine
