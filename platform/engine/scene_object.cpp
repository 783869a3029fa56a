/*
 * Implements the parts of a scene object that touch its world, its hierarchy or its component
 * list. Attach is the common way in for components and adds a row to dispatch_ beside the owning
 * pointer; messages walk those rows through CallMethod. Changes to activity are stored here and
 * handed to the world once the object is in it, while parents and children are found through the
 * transform.
 */
#include "platform/engine/scene_object.h"

#include "platform/engine/hook_lists.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace engine {

SceneObject::SceneObject(World& world, std::string name)
    : world_(&world), name_(std::move(name)), slot_(detail::AcquireSlot(this)), transform_(*this) {}

SceneObject::~SceneObject() {
    // Destroys the components while the slot is still held. Left to member destruction, they would
    // go after ReleaseSlot.
    components_.clear();
    detail::ReleaseSlot(slot_);
}

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Warn("layer {} of \"{}\" is outside 0..31; clamped", layer, name_);
        // For example, -3 becomes 0 and 40 becomes 31.
        layer = layer < 0 ? 0 : 31;
    }
    layer_ = layer;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Outside the world only the flag changes; ActiveInHierarchy is not updated here.
    activeSelf_ = active;
    if (inWorld_) world_->RefreshActivity(*this);
}

void SceneObject::SetStatic(bool isStatic, bool recursive) {
    static_ = isStatic;
    if (!recursive) return;
    for (engine::Transform* child : transform_.Children())
        child->Object().SetStatic(isStatic, true);
}

std::string ObjectPath(const SceneObject& object) {
    std::string path = object.Name();
    // Walks upwards and puts each name in front: "HpFile" becomes "Canvas/HpFile".
    for (const SceneObject* p = object.Parent(); p; p = p->Parent()) path = p->Name() + "/" + path;
    return path;
}

SceneObject* SceneObject::Parent() const {
    return transform_.Parent() ? &transform_.Parent()->Object() : nullptr;
}

Component* SceneObject::AddComponent(const TypeInfo& type) {
    if (!type.IsComponent()) {
        Log::Error("{} is not a component type that can be created", type.Name());
        return nullptr;
    }
    if (destroyed_) return nullptr;
    Component* c = Attach(type.Create());
    if (inWorld_) world_->RefreshComponent(*c);
    return c;
}

// Takes ownership of the component. The dispatch row caches its method table, so a message needs
// no virtual call to find a handler.
Component* SceneObject::Attach(Component* component) {
    component->object_ = this;
    components_.emplace_back(component);
    const TypeInfo& type = component->Type();
    dispatch_.push_back(
        {type.MethodTable(), type.MethodTableMask(), component->ReflectedSelf(), component});
    return component;
}

SceneObject* SceneObject::FindChild(std::string_view path) const {
    engine::Transform* t = transform_.Find(path);
    return t ? &t->Object() : nullptr;
}

void SceneObject::LogArgumentMismatch(std::string_view method, const Component& c,
                                      const MethodInfo& m, MessageArg arg) {
    Log::Error("message {} to {} on \"{}\": the handler takes {}, the message carries {}", method,
               c.Type().Name(), c.Object().Name(), ArgKindName(m.param), ArgKindName(arg.Kind()));
}

void SceneObject::LogHandlerException(std::string_view method, Component& c) {
    detail::LogHookException(c, method);
}

void SceneObject::MuteMessages(Component& component) {
    // Blanks the row instead of erasing it: CallMethod walks by index up to a size read
    // beforehand, and erasing during a message would shift the rows under it.
    for (MethodDispatch& d : dispatch_) {
        if (d.component == &component) {
            d.table = TypeInfo::EmptyMethodTable();
            d.mask = 0;
        }
    }
}

void SceneObject::DropDispatch(Component& component) {
    std::erase_if(dispatch_, [&](const MethodDispatch& d) { return d.component == &component; });
}

void SceneObject::SendMessageUpwards(MethodName method, MessageArg arg) {
    for (SceneObject* o = this; o; o = o->Parent()) {
        // An inactive object is skipped, but the climb goes on to its ancestors.
        if (o->activeInHierarchy_) o->CallMethod(method, arg);
    }
}

void SceneObject::BroadcastMessage(MethodName method, MessageArg arg) {
    // An inactive object ends the whole branch, unlike in SendMessageUpwards.
    if (!activeInHierarchy_) return;
    CallMethod(method, arg);
    // The child count is read again on each pass, because handlers may change the hierarchy.
    for (size_t i = 0; i < transform_.ChildCount(); ++i) {
        transform_.Child(i)->Object().BroadcastMessage(method, arg);
    }
}

void SceneObject::MarkPersistent() {
    SceneObject& root = transform_.Root().Object();
    if (&root != this) {
        Log::Warn("MarkPersistent on \"{}\", which is not a root: its root \"{}\" persists", name_,
                  root.name_);
    }
    // The flag is kept on the root alone, where IsPersistent looks it up for any object below.
    root.persistent_ = true;
}

bool SceneObject::IsPersistent() const {
    return const_cast<engine::Transform&>(transform_).Root().Object().persistent_;
}

bool SceneObject::IsDestroyPending() const {
    for (const SceneObject* o = this; o; o = o->Parent())
        if (o->destroyPending_) return true;
    return false;
}

}  // namespace engine
