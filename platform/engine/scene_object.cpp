#include "platform/engine/scene_object.h"

#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace engine {

SceneObject::SceneObject(World& world, std::string name)
    : world_(&world), name_(std::move(name)), slot_(detail::AcquireSlot(this)), transform_(*this) {}

SceneObject::~SceneObject() {
    components_.clear();
    detail::ReleaseSlot(slot_);
}

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Warn("layer {} of \"{}\" is outside 0..31; clamped", layer, name_);
        layer = layer < 0 ? 0 : 31;
    }
    layer_ = layer;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (inWorld_) world_->RefreshActivity(*this);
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

Component* SceneObject::Attach(Component* component) {
    component->object_ = this;
    components_.emplace_back(component);
    return component;
}

SceneObject* SceneObject::FindChild(std::string_view path) const {
    engine::Transform* t = transform_.Find(path);
    return t ? &t->Object() : nullptr;
}

void SceneObject::CallMethod(MethodName method, const MessageArg& arg) {
    // Handlers may add components: index the vector afresh each time.
    const size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i].get();
        if (c->destroyed_) continue;
        const MethodInfo* m = c->Type().FindMethod(method.hash);
        if (m && !m->Call(c->ReflectedSelf(), c, arg)) {
            Log::Error("message {} to {} on \"{}\": the handler takes {}, the message carries {}",
                       method.text, c->Type().Name(), name_, ArgKindName(m->param),
                       ArgKindName(arg.Kind()));
        }
    }
}

void SceneObject::SendMessage(MethodName method, const MessageArg& arg) {
    if (activeInHierarchy_) CallMethod(method, arg);
}

void SceneObject::SendMessageUpwards(MethodName method, const MessageArg& arg) {
    for (SceneObject* o = this; o; o = o->Parent()) {
        if (o->activeInHierarchy_) o->CallMethod(method, arg);
    }
}

void SceneObject::BroadcastMessage(MethodName method, const MessageArg& arg) {
    if (!activeInHierarchy_) return;
    CallMethod(method, arg);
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
    root.persistent_ = true;
}

bool SceneObject::IsPersistent() const {
    return const_cast<engine::Transform&>(transform_).Root().Object().persistent_;
}

}  // namespace engine
