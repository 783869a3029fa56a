#pragma once
// Weak handles to scene objects, their transforms and components. A handle turns false once
// its target is destroyed, so "if it still exists" is `if (handle)`.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>

namespace engine {

class SceneObject;
class Component;
class Transform;

namespace detail {
/// A slot in the table of live objects and components; generation changes on reuse.
struct SlotId {
    uint32_t index = 0;  ///< 0 means none
    uint32_t generation = 0;
    constexpr bool operator==(const SlotId&) const = default;
};
/// Takes a slot for a live object or component.
SlotId AcquireSlot(void* target);
/// Frees a slot; every handle to it turns false.
void ReleaseSlot(SlotId id);
/// The target of a slot, or null when it was released.
void* ResolveSlot(SlotId id);
/// Number of slots in use (live objects plus components).
size_t LiveSlotCount();

template <class T>
constexpr bool kIsObjectHandle = std::is_same_v<T, SceneObject> || std::is_same_v<T, Transform>;
}  // namespace detail

/// Untyped part of Handle<T>: the slot it points at.
class HandleBase {
  public:
    constexpr HandleBase() = default;
    explicit constexpr HandleBase(detail::SlotId slot) : slot_(slot) {}
    /// The slot (for remapping references when cloning).
    constexpr detail::SlotId Slot() const { return slot_; }
    /// Points the handle at another slot.
    void SetSlot(detail::SlotId slot) { slot_ = slot; }
    /// True when the handle was never set (as opposed to set and then destroyed).
    constexpr bool IsUnset() const { return slot_.index == 0; }
    /// Forgets the target.
    void Reset() { slot_ = {}; }

  protected:
    detail::SlotId slot_;
};

/// A weak handle to a SceneObject, a Transform (through its object) or a component type T.
template <class T>
class Handle : public HandleBase {
  public:
    constexpr Handle() = default;
    constexpr Handle(std::nullptr_t) {}
    /// A handle to a live target (null gives an empty handle).
    Handle(T* target) {
        if (target) slot_ = SlotOf(target);
    }
    /// Converts from a handle of a derived component type.
    template <class U,
              class = std::enable_if_t<std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>>>
    Handle(const Handle<U>& other) : Handle(other.Get()) {}

    /// The target, or null once it is destroyed.
    T* Get() const {
        void* p = detail::ResolveSlot(slot_);
        if (!p) return nullptr;
        if constexpr (std::is_same_v<T, SceneObject>) {
            return static_cast<SceneObject*>(p);
        } else if constexpr (std::is_same_v<T, Transform>) {
            return &TransformOf(static_cast<SceneObject*>(p));
        } else {
            return static_cast<T*>(static_cast<Component*>(p));
        }
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    /// True while the target exists.
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Handle& other) const { return slot_ == other.slot_; }
    bool operator==(const T* other) const { return Get() == other; }

  private:
    template <class U>
    static detail::SlotId SlotOf(U* target) {
        if constexpr (std::is_same_v<U, Transform>) {
            return ObjectSlotOfTransform(target);
        } else {
            return target->HandleSlot();
        }
    }
    static Transform& TransformOf(SceneObject* object);
    static detail::SlotId ObjectSlotOfTransform(Transform* transform);
};

namespace detail {
Transform& TransformOfObject(SceneObject* object);
SlotId SlotOfTransformOwner(Transform* transform);
}  // namespace detail

template <class T>
Transform& Handle<T>::TransformOf(SceneObject* object) {
    return detail::TransformOfObject(object);
}
template <class T>
detail::SlotId Handle<T>::ObjectSlotOfTransform(Transform* transform) {
    return detail::SlotOfTransformOwner(transform);
}

}  // namespace engine

template <class T>
struct std::hash<engine::Handle<T>> {
    size_t operator()(const engine::Handle<T>& h) const noexcept {
        return (static_cast<size_t>(h.Slot().generation) << 32) ^ h.Slot().index;
    }
};
