/*
 * Turns a parsed scene or template document into detached object trees in two phases. The
 * constructor checks the outline and counts the objects, then BuildSome creates them root by root,
 * applying keys, components and children through BuildObject and ReadObjectKeys. Ids found on the
 * way go into ids_, while reference fields are queued by Request, since their target may come
 * later in the document. After the last root, Resolve turns the queued ids into handle slots and
 * checks the named templates. Roots belong to the build until TakeRoots, and errors carry the JSON
 * path kept in ctx_.at.
 */
#include "platform/engine/scene_build.h"

#include "platform/engine/field_codecs.h"
#include "platform/engine/world.h"

namespace engine {

using nlohmann::json;

namespace {

// Fails on keys outside `allowed`.
void CheckKeys(const json& j, std::initializer_list<const char*> allowed, std::string_view what,
               JsonLocation& at) {
    // The callers make sure that j is an object first, because key() is defined only for object
    // iterators.
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const char* a : allowed) known = known || it.key() == a;
        if (known) continue;
        std::string list;
        // The separator goes in front of all names but the first. A transform with the key "pos"
        // fails with: unknown key "pos" in a transform (keys: position, rotation, scale).
        for (const char* a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
        at.Fail("unknown key \"" + it.key() + "\" in " + std::string(what) + " (keys: " + list +
                ")");
    }
}

}  // namespace

// Builds nothing yet: an outline error or too deep nesting throws before any object exists, so
// there is nothing to delete.
SceneBuild::SceneBuild(World& world, std::string file, json document, Kind kind)
    : world_(world), ctx_(std::move(file), this), document_(std::move(document)), kind_(kind) {
    JsonLocation& at = ctx_.at;
    if (!document_.is_object())
        at.Expected(kind == Kind::Scene ? "scene (object)" : "template (object)", document_);
    if (kind == Kind::Scene) {
        CheckKeys(document_, {"objects"}, "a scene", at);
        if (!document_.contains("objects")) at.Fail("a scene needs \"objects\": [ ... ]");
        PathScope scope(at, "objects");
        // Points into document_, which therefore has to stay unchanged for as long as roots remain
        // to be built.
        rootList_ = &document_["objects"];
        if (!rootList_->is_array()) at.Expected("array of objects", *rootList_);
        for (size_t i = 0; i < rootList_->size(); ++i) {
            PathScope index(at, i);
            total_ += CountObjects((*rootList_)[i], 1);
        }
    } else {
        CheckKeys(document_, {"object"}, "a template", at);
        if (!document_.contains("object")) at.Fail("a template needs \"object\": { ... }");
        PathScope scope(at, "object");
        total_ = CountObjects(document_["object"], 1);
    }
}

SceneBuild::~SceneBuild() {
    // Covers a build that failed or was dropped halfway. After TakeRoots the list is empty and
    // nothing is deleted here.
    for (SceneObject* root : roots_) world_.DeleteDetached(root);
}

// Counts the objects written in this document, with a root at depth 1, so level 256 passes and
// level 257 fails. A template reference counts as one plus its "children" here; what the template
// holds inside is not included.
size_t SceneBuild::CountObjects(const json& object, size_t depth) {
    // Building recurses once per level, so the depth is checked before anything is built.
    if (depth > kMaxObjectDepth)
        ctx_.at.Fail("objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
    // A value of the wrong shape still counts as one. BuildObject and ReadObjectKeys report it
    // later, with its path.
    size_t n = 1;
    if (object.is_object()) {
        auto children = object.find("children");
        if (children != object.end() && children->is_array()) {
            PathScope scope(ctx_.at, "children");
            for (size_t i = 0; i < children->size(); ++i) {
                PathScope index(ctx_.at, i);
                n += CountObjects((*children)[i], depth + 1);
            }
        }
    }
    return n;
}

// The extra unit keeps the share below 1 until the references are resolved. With 4 objects, 2
// built give 2/5 = 0.4 and all 4 give 0.8; 1 is returned only after Resolve. An empty scene goes
// from 0 straight to 1.
float SceneBuild::Fraction() const {
    if (resolved_ || total_ == 0) return resolved_ ? 1.0f : 0.0f;
    return static_cast<float>(built_) / static_cast<float>(total_ + 1);  // +1: resolving
}

void SceneBuild::BuildAll() {
    // The loop ends because a pass that does not finish has built at least one root.
    while (!BuildSome(1 << 30)) {
    }
}

bool SceneBuild::BuildSome(int maxObjects) {
    if (resolved_) return true;
    // Zero or a negative budget counts as 1, so that a call makes progress.
    const size_t target = built_ + static_cast<size_t>(maxObjects > 0 ? maxObjects : 1);
    if (kind_ == Kind::Template) {
        PathScope scope(ctx_.at, "object");
        BuildObject(document_["object"], nullptr);
    } else {
        PathScope scope(ctx_.at, "objects");
        // The budget is compared between roots, never inside one. With maxObjects 1, a first root
        // with five descendants still builds all 6 before the loop stops.
        while (nextRoot_ < rootList_->size() && built_ < target) {
            PathScope index(ctx_.at, nextRoot_);
            BuildObject((*rootList_)[nextRoot_], nullptr);
            ++nextRoot_;
        }
        // References may cross roots, so nothing is resolved before the last root is there. When
        // the budget runs out exactly on the last root, or the scene is empty, the same call goes
        // on to resolve.
        if (nextRoot_ < rootList_->size()) return false;
    }
    Resolve();
    resolved_ = true;
    return true;
}

// The swap leaves roots_ empty, which passes ownership to the caller and keeps the destructor away
// from these objects.
std::vector<SceneObject*> SceneBuild::TakeRoots() {
    std::vector<SceneObject*> roots;
    roots.swap(roots_);
    return roots;
}

SceneObject* SceneBuild::BuildObject(const json& j, SceneObject* parent) {
    JsonLocation& at = ctx_.at;
    if (!j.is_object()) at.Expected("object (JSON object)", j);
    CheckKeys(j,
              {"id", "name", "tag", "layer", "active", "static", "staticChildren", "transform",
               "components", "children", "template"},
              "an object", at);
    SceneObject* object = nullptr;
    bool fromTemplate = false;
    if (auto t = j.find("template"); t != j.end()) {
        PathScope scope(at, "template");
        if (!t->is_string()) at.Expected("template name (string)", *t);
        const std::string name = t->get<std::string>();
        std::string error;
        SceneObject* original = world_.LoadTemplate(name, &error);
        if (!original) at.Fail("template \"" + name + "\" cannot be used: " + error);
        // The keys of this JSON object are applied to a copy, so the stored original keeps its
        // values for later uses.
        object = world_.CloneDetached(*original);
        fromTemplate = true;
    } else {
        object = world_.NewDetachedObject("GameObject");
    }
    if (parent) {
        // Attached before its keys are read: if reading throws, the child already hangs below a
        // root that the build owns.
        world_.Reparent(*object, parent);
    } else if (kind_ == Kind::Template) {
        // Only the root of a template document gets the mark, not the objects below it.
        object->isTemplate_ = true;
    }
    if (!parent) roots_.push_back(object);  // owned from now on, even if reading fails
    // Counted once per JSON object, before its children recurse, to match the way CountObjects
    // fills total_.
    ++built_;
    ReadObjectKeys(j, *object, fromTemplate);
    return object;
}

// Applies just the keys that are present, so an absent key leaves the default of a new object or
// the value copied from a template. It recurses through BuildObject for the children.
void SceneBuild::ReadObjectKeys(const json& j, SceneObject& object, bool) {
    JsonLocation& at = ctx_.at;
    RegisterId(j, Entry{&object, nullptr});
    if (auto v = j.find("name"); v != j.end()) {
        PathScope scope(at, "name");
        std::string name;
        ReadValue(*v, name, ctx_);
        object.SetName(std::move(name));
    }
    if (auto v = j.find("tag"); v != j.end()) {
        PathScope scope(at, "tag");
        std::string tag;
        ReadValue(*v, tag, ctx_);
        object.SetTag(std::move(tag));
    }
    if (auto v = j.find("layer"); v != j.end()) {
        PathScope scope(at, "layer");
        int layer = 0;
        ReadValue(*v, layer, ctx_);
        // SetLayer would clamp with a warning; a file with layer 32 fails to load instead, with
        // the path of the value.
        if (layer < 0 || layer > 31) at.Expected("layer 0..31", *v);
        object.SetLayer(layer);
    }
    if (auto v = j.find("active"); v != j.end()) {
        PathScope scope(at, "active");
        bool active = true;
        ReadValue(*v, active, ctx_);
        // Written to the flag directly, without SetActive, so building asks for no activity
        // refresh.
        object.activeSelf_ = active;
    }
    if (auto v = j.find("static"); v != j.end()) {
        PathScope scope(at, "static");
        bool isStatic = false;
        ReadValue(*v, isStatic, ctx_);
        object.SetStatic(isStatic);
    }
    if (auto v = j.find("transform"); v != j.end()) {
        PathScope scope(at, "transform");
        ReadTransform(*v, object);
    }
    if (auto v = j.find("components"); v != j.end()) {
        PathScope scope(at, "components");
        ReadComponents(*v, object);
    }
    if (auto v = j.find("children"); v != j.end()) {
        PathScope scope(at, "children");
        if (!v->is_array()) at.Expected("array of objects", *v);
        for (size_t i = 0; i < v->size(); ++i) {
            PathScope index(at, i);
            BuildObject((*v)[i], &object);
        }
    }
    if (auto v = j.find("staticChildren"); v != j.end()) {
        PathScope scope(at, "staticChildren");
        bool children = false;
        ReadValue(*v, children, ctx_);
        // After the children exist, so that it covers those of a template and those added here.
        if (children) {
            // The object itself keeps its own flag. As this runs after the children were read, it
            // overrides a "static": false written on one of them. A false "staticChildren" clears
            // nothing.
            for (Transform* child : object.Transform().Children())
                child->Object().SetStatic(true, true);
        }
    }
}

void SceneBuild::ReadTransform(const json& j, SceneObject& object) {
    JsonLocation& at = ctx_.at;
    if (!j.is_object()) at.Expected("transform (object)", j);
    CheckKeys(j, {"position", "rotation", "scale"}, "a transform", at);
    Transform& t = object.Transform();
    if (auto v = j.find("position"); v != j.end()) {
        PathScope scope(at, "position");
        glm::vec3 p = t.LocalPosition();
        ReadValue(*v, p, ctx_);
        t.SetLocalPosition(p);
    }
    if (auto v = j.find("rotation"); v != j.end()) {
        PathScope scope(at, "rotation");
        glm::quat r = t.LocalRotation();
        ReadValue(*v, r, ctx_);
        t.SetLocalRotation(r);
    }
    if (auto v = j.find("scale"); v != j.end()) {
        PathScope scope(at, "scale");
        glm::vec3 s = t.LocalScale();
        ReadValue(*v, s, ctx_);
        t.SetLocalScale(s);
    }
}

void SceneBuild::ReadComponents(const json& j, SceneObject& object) {
    JsonLocation& at = ctx_.at;
    if (!j.is_array()) at.Expected("array of components", j);
    for (size_t i = 0; i < j.size(); ++i) {
        PathScope index(at, i);
        const json& c = j[i];
        if (!c.is_object()) at.Expected("component (object)", c);
        CheckKeys(c, {"type", "id", "enabled", "fields"}, "a component", at);
        auto typeKey = c.find("type");
        if (typeKey == c.end()) at.Fail("a component needs \"type\"");
        const TypeInfo* type = nullptr;
        {
            PathScope scope(at, "type");
            if (!typeKey->is_string()) at.Expected("component type name (string)", *typeKey);
            type = world_.GetRegistry().Find(typeKey->get<std::string>());
            if (!type) at.Fail("unknown component type \"" + typeKey->get<std::string>() + "\"");
            if (!type->IsComponent()) {
                at.Fail("component type \"" + type->Name() +
                        "\" cannot be created (it is abstract or has no default constructor)");
            }
        }
        // Attach gives the object ownership before the fields are read, so a field error does not
        // leak the component. Unlike AddComponent it never asks the world to refresh the
        // component.
        Component* component = object.Attach(type->Create());
        RegisterId(c, Entry{nullptr, component});
        if (auto v = c.find("enabled"); v != c.end()) {
            PathScope scope(at, "enabled");
            bool enabled = true;
            ReadValue(*v, enabled, ctx_);
            component->enabled_ = enabled;
        }
        if (auto v = c.find("fields"); v != c.end()) {
            PathScope scope(at, "fields");
            // ctx_ was made with this build as its sink, which is how references met in the fields
            // arrive at Request and RequestAsset.
            ReadFields(*type, *v, component->ReflectedSelf(), ctx_);
        }
    }
}

void SceneBuild::RegisterId(const json& j, Entry entry) {
    auto v = j.find("id");
    if (v == j.end()) return;
    PathScope scope(ctx_.at, "id");
    if (!v->is_number_integer()) ctx_.at.Expected("id (integer)", *v);
    const int64_t id = v->get<int64_t>();
    // Objects and components share one map, so an object and a component with the same id collide
    // too. emplace keeps the first entry and reports the second.
    if (!ids_.emplace(id, entry).second)
        ctx_.at.Fail("id " + std::to_string(id) + " is used twice");
}

void SceneBuild::Request(HandleBase& handle, int64_t id, const RefTarget& target,
                         const JsonLocation& at) {
    // Keeps the address of the handle, which must stay valid until Resolve writes to it. The path
    // is copied as text because the scopes that form it are closed by then.
    pending_.push_back({&handle, id, target, at.Path()});
}

void SceneBuild::RequestAsset(const AssetRefBase& ref, const JsonLocation& at) {
    if (ref.Kind() == AssetKindOf<Template>()) templates_.push_back({ref.Name(), at.Path()});
}

void SceneBuild::CheckTemplates() {
    // Uses the path saved with the request, since ctx_.at no longer points at the field.
    for (const PendingTemplate& t : templates_) {
        // A template may name itself (or one that names it back): its own load decides.
        if (world_.IsTemplateLoading(t.name)) continue;
        std::string error;
        if (!world_.LoadTemplate(t.name, &error)) {
            throw LoadError(ctx_.at.File() + ": at " + t.path + ": template \"" + t.name +
                            "\" cannot be used: " + error);
        }
    }
    templates_.clear();
}

void SceneBuild::Resolve() {
    for (const Pending& p : pending_) {
        // Always throws, so the code after a call to it can rely on the check having passed.
        auto fail = [&](const std::string& message) {
            throw LoadError(ctx_.at.File() + ": at " + p.path + ": " + message);
        };
        auto it = ids_.find(p.id);
        if (it == ids_.end()) fail("no object or component has id " + std::to_string(p.id));
        const Entry& e = it->second;
        if (p.target.kind == RefTarget::Kind::Object) {
            // An id that names a component is accepted for an object reference and stands for the
            // object that carries it.
            SceneObject* o = e.object ? e.object : &e.component->Object();
            p.handle->SetSlot(o->HandleSlot());
            continue;
        }
        Component* found = nullptr;
        if (e.component) {
            // A component named directly must match itself; its siblings are not searched.
            if (p.target.accepts(e.component)) found = e.component;
        } else {
            // For an object id the first accepted component in order wins. If the second of three
            // matches, the loop stops at index 1.
            for (size_t i = 0; i < e.object->ComponentCount() && !found; ++i) {
                if (p.target.accepts(e.object->ComponentAt(i))) found = e.object->ComponentAt(i);
            }
        }
        if (!found) {
            const std::string what =
                e.component ? "component " + e.component->Type().Name()
                            : "object \"" + e.object->Name() + "\" without such a component";
            fail("id " + std::to_string(p.id) + " is " + what + ", expected a " +
                 p.target.typeName());
        }
        p.handle->SetSlot(found->HandleSlot());
    }
    pending_.clear();
    CheckTemplates();
}

}  // namespace engine
