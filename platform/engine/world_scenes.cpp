// Scenes, templates and copies of objects.
#include "platform/engine/file_io.h"
#include "platform/engine/log.h"
#include "platform/engine/paths.h"
#include "platform/engine/record_io.h"
#include "platform/engine/scene_build.h"
#include "platform/engine/world.h"

#include <algorithm>

namespace engine {
namespace {

std::string ScenePath(std::string_view name) {
    return "scenes/" + std::string(name) + ".json";
}
std::string TemplatePath(std::string_view name) {
    return "templates/" + std::string(name) + ".json";
}

// Builds a whole scene or template file into detached roots; throws LoadError.
std::vector<SceneObject*> BuildFile(World& world, const std::string& relative,
                                    SceneBuild::Kind kind) {
    // Callers pass paths relative to the assets folder; only the path handed to SceneBuild gets
    // the "assets/" prefix.
    SceneBuild build(world, "assets/" + relative, ReadAssetJson(relative), kind);
    build.BuildAll();
    return build.TakeRoots();
}

// A slot of an original and the slot of its copy.
using SlotPair = std::pair<detail::SlotId, detail::SlotId>;

// Points references that led into the original tree at the matching part of the copy, given
// the (original, copy) slots sorted by the original's index.
class CopyRemapper : public RefVisitor {
  public:
    // Keeps a reference, so the vector must outlive the remapper and stay sorted while it is in
    // use.
    explicit CopyRemapper(const std::vector<SlotPair>& pairs) : pairs_(pairs) {}
    void OnHandle(HandleBase& handle, const RefTarget&) override {
        const detail::SlotId slot = handle.Slot();
        auto it = std::lower_bound(
            pairs_.begin(), pairs_.end(), slot.index,
            [](const SlotPair& p, uint32_t index) { return p.first.index < index; });
        // The search goes by index alone, so the whole slot is compared before anything changes. A
        // handle that led outside the original tree finds no match and keeps its target.
        if (it != pairs_.end() && it->first == slot) handle.SetSlot(it->second);
    }

  private:
    const std::vector<SlotPair>& pairs_;
};

}  // namespace

// --- templates ---

void World::InstallTemplateLoader() {
    Assets::SetLoader<Template>(
        "template", [](const std::string& name) -> std::shared_ptr<Template> {
            // The lambda captures nothing and asks for the current world on each call, so it is
            // not tied to the world that installed it.
            World* world = World::Current();
            // A missing template is only unresolved (asked for quietly); a broken one is logged.
            if (!world || !IsSafeAssetName(name) || !AssetExists(TemplatePath(name))) {
                return nullptr;
            }
            SceneObject* original = world->LoadTemplate(name);
            if (!original) return nullptr;
            return std::make_shared<Template>(Template{name, Handle<SceneObject>(original)});
        });
}

// Both outcomes are remembered by name. A living original is returned straight away, and a failed
// name returns its stored message without reading the file or logging again. If the original has
// since been destroyed, its handle gives null and the template is built anew.
SceneObject* World::LoadTemplate(std::string_view templateName, std::string* error) {
    const std::string name(templateName);
    if (auto it = templates_.find(name); it != templates_.end()) {
        if (SceneObject* original = it->second.Get()) return original;
    }
    if (auto it = templateErrors_.find(name); it != templateErrors_.end()) {
        if (error) *error = it->second;
        return nullptr;
    }
    std::string problem;
    SceneObject* original = nullptr;
    if (!IsSafeAssetName(name)) {
        problem = "\"" + name + "\" is not a valid template name";
    } else if (IsTemplateLoading(name)) {
        // Reported by the outer load of the same template, with its path.
        if (error) *error = "template \"" + name + "\" contains itself";
        // Leaves before templateErrors_ is touched: the outer load is still running, and its own
        // result decides what is stored for this name.
        return nullptr;
    } else {
        // The name stays listed while its file is built, which is how a nested request for it is
        // noticed.
        templatesLoading_.push_back(name);
        try {
            std::vector<SceneObject*> roots =
                BuildFile(*this, TemplatePath(name), SceneBuild::Kind::Template);
            // The first root serves as the original, so the build has to give at least one.
            original = roots.front();
        } catch (const LoadError& e) {
            problem = e.what();
        }
        // Placed after the catch so that a LoadError also takes the name off; left behind, it
        // would make later loads look nested.
        templatesLoading_.pop_back();
    }
    if (!original) {
        Log::Error("template {}: {}", name, problem);
        templateErrors_.emplace(name, problem);
        if (error) *error = problem;
        return nullptr;
    }
    // Assignment, not emplace, because an entry with a dead handle may already be there. It is
    // stored before the hooks run, so a hook asking for this template gets this original instead
    // of starting a second build.
    templates_[name] = Handle<SceneObject>(original);
    // A copy, so a hook may add or remove hooks.
    const auto hooks = templateHooks_;
    for (const auto& [id, hook] : hooks) hook(*original);
    return original;
}

// Entries whose original has been destroyed are skipped.
void World::ForEachTemplate(const std::function<void(SceneObject&)>& visit) const {
    for (const auto& [name, original] : templates_)
        if (SceneObject* o = original.Get()) visit(*o);
}

// The hook runs for originals built from now on; those already loaded can be reached with
// ForEachTemplate. The returned id is what RemoveTemplateHook expects.
int World::AddTemplateHook(std::function<void(SceneObject&)> hook) {
    templateHooks_.emplace_back(nextTemplateHook_, std::move(hook));
    return nextTemplateHook_++;
}

void World::RemoveTemplateHook(int id) {
    std::erase_if(templateHooks_, [id](const auto& h) { return h.first == id; });
}

bool World::IsTemplateLoading(std::string_view templateName) const {
    return std::find(templatesLoading_.begin(), templatesLoading_.end(), templateName) !=
           templatesLoading_.end();
}

// Works in two passes. The first copies objects and components and notes which slot became which;
// the second redirects references. They cannot be merged, since a component may refer to an object
// that is copied after it.
SceneObject* World::CloneDetached(SceneObject& original) {
    // Taken from the scratch and given back at the end, so that a nested call cannot share it.
    std::vector<SlotPair> slots = std::move(cloneSlotScratch_);
    std::vector<Component*> copies = std::move(cloneCopyScratch_);
    // The scratch still holds the entries of the previous clone. Clearing drops them but keeps the
    // memory for reuse.
    slots.clear();
    copies.clear();
    // Copies one object and everything below it.
    auto copyTree = [&](auto& self, SceneObject& src, SceneObject* parent) -> SceneObject* {
        SceneObject* dst = NewDetachedObject(src.Name());
        dst->tag_ = src.tag_;
        dst->layer_ = src.layer_;
        dst->activeSelf_ = src.activeSelf_;
        dst->static_ = src.static_;
        const Transform& st = src.transform_;
        dst->transform_.SetLocalPositionAndRotation(st.LocalPosition(), st.LocalRotation());
        dst->transform_.SetLocalScale(st.LocalScale());
        if (parent) Reparent(*dst, parent);
        slots.emplace_back(src.HandleSlot(), dst->HandleSlot());
        for (const auto& c : src.components_) {
            // A destroyed component gets neither a copy nor a slot pair, so the remapper leaves
            // references to it as they are.
            if (c->destroyed_) continue;
            Component* copy = dst->Attach(c->Type().Create());
            // Handles copied here can still lead into the original tree until the remapping pass
            // below.
            CopyFields(c->Type(), copy->ReflectedSelf(), c->ReflectedSelf());
            copy->enabled_ = c->enabled_;
            slots.emplace_back(c->HandleSlot(), copy->HandleSlot());
            copies.push_back(copy);
        }
        for (Transform* child : st.children_) self(self, child->Object(), dst);
        return dst;
    };
    SceneObject* root = copyTree(copyTree, original, nullptr);
    // Slots were collected in tree order, but CopyRemapper does a binary search. Originals with
    // indices 12, 5, 9 become 5, 9, 12, each still paired with its copy.
    std::sort(slots.begin(), slots.end(),
              [](const SlotPair& a, const SlotPair& b) { return a.first.index < b.first.index; });
    CopyRemapper remap(slots);
    for (Component* c : copies) {
        if (c->Type().HasReferences()) VisitFields(c->Type(), c->ReflectedSelf(), remap);
    }
    cloneSlotScratch_ = std::move(slots);
    cloneCopyScratch_ = std::move(copies);
    return root;
}

// Last step of every Instantiate. The copy must be a detached root; a null position or rotation
// means that the copy keeps the local value it was cloned with.
SceneObject* World::Place(SceneObject* copy, const glm::vec3* position, const glm::quat* rotation,
                          Transform* parent) {
    // A parent that is not in the world is ignored, and the copy is placed without one.
    if (parent && !parent->Object().inWorld_) parent = nullptr;
    if (parent) {
        const glm::vec3 p = copy->transform_.LocalPosition();
        const glm::quat r = copy->transform_.LocalRotation();
        // The link is written directly, so both ends must be set here and the transform marked
        // dirty by hand.
        copy->transform_.parent_ = parent;
        parent->children_.push_back(&copy->transform_);
        copy->transform_.MarkDirty();
        if (!position) copy->transform_.SetLocalPosition(p);
        if (!rotation) copy->transform_.SetLocalRotation(r);
    }
    // Applied after the parent is linked, because these setters, unlike the local ones, depend on
    // it.
    if (position) copy->transform_.SetPosition(*position);
    if (rotation) copy->transform_.SetRotation(*rotation);
    // Comes last so that whatever activation runs already finds the final parent and placement.
    AttachAndActivate(*copy);
    return copy;
}

SceneObject* World::Instantiate(std::string_view templateName, const glm::vec3& position,
                                const glm::quat& rotation, Transform* parent) {
    SceneObject* original = LoadTemplate(templateName);
    return original ? Place(CloneDetached(*original), &position, &rotation, parent) : nullptr;
}

// Passing no position or rotation keeps the placement stored in the template.
SceneObject* World::Instantiate(std::string_view templateName, Transform* parent) {
    SceneObject* original = LoadTemplate(templateName);
    return original ? Place(CloneDetached(*original), nullptr, nullptr, parent) : nullptr;
}

SceneObject* World::Instantiate(const TemplateRef& ref, const glm::vec3& position,
                                const glm::quat& rotation, Transform* parent) {
    if (ref.Empty()) {
        Log::Error("Instantiate: no template named");
        return nullptr;
    }
    return Instantiate(ref.Name(), position, rotation, parent);
}

// The original need not be a template: the copy takes the state the object has at this moment.
SceneObject* World::Instantiate(SceneObject& original, const glm::vec3& position,
                                const glm::quat& rotation, Transform* parent) {
    return Place(CloneDetached(original), &position, &rotation, parent);
}

SceneObject* World::Instantiate(SceneObject& original, Transform* parent) {
    return Place(CloneDetached(original), nullptr, nullptr, parent);
}

// --- scenes ---

void World::UnloadSceneObjects() {
    // A copy of the list, because destroying roots can change roots_ during the loop.
    std::vector<SceneObject*> roots = roots_;
    for (SceneObject* root : roots) {
        // The slot check skips a root that an earlier destruction in this loop already took along.
        if (!root->persistent_ && detail::ResolveSlot(root->HandleSlot())) DestroyNow(*root);
    }
    // Finishes the pending destructions before the caller attaches the next scene.
    ProcessDestroys();
}

// The roots must be completely built by now, since the old scene goes first. The name changes
// between the two steps, so teardown still sees the old one and activation the new one.
void World::ActivateScene(std::string name, std::vector<SceneObject*> roots) {
    UnloadSceneObjects();
    sceneName_ = std::move(name);
    AttachAndActivate(roots);
}

void World::LoadSceneNow(std::string_view name) {
    if (busy_) {
        // The objects whose hooks are running would go while they run.
        Log::Warn(
            "LoadSceneNow(\"{}\") from inside a frame or a load: it loads at the end of "
            "the frame",
            name);
        LoadScene(name);
        return;
    }
    // Set for the whole load, so a LoadSceneNow called by a hook meanwhile takes the deferred path
    // above.
    busy_ = true;
    try {
        LoadSceneImmediately(name);
    } catch (...) {
        // Without this reset, a failed load would leave all later calls deferred. The error itself
        // goes on to the caller.
        busy_ = false;
        throw;
    }
    busy_ = false;
}

void World::LoadSceneImmediately(std::string_view name) {
    if (!IsSafeAssetName(name))
        throw LoadError("\"" + std::string(name) + "\" is not a valid scene name");
    // The new scene is built in full before the old one is unloaded, so a broken file leaves the
    // current scene running.
    std::vector<SceneObject*> roots = BuildFile(*this, ScenePath(name), SceneBuild::Kind::Scene);
    ActivateScene(std::string(name), std::move(roots));
}

// Only notes the request; ProcessSceneSwitch carries it out. A second call before then replaces
// the first.
void World::LoadScene(std::string_view name) {
    pendingScene_ = std::string(name);
    hasPendingScene_ = true;
}

// Starts nothing by itself: the first step happens in ProcessSceneSwitch. Whoever holds a
// replaced, unfinished load sees it end as done with an error.
std::shared_ptr<AsyncLoad> World::LoadSceneAsync(std::string_view name) {
    if (asyncLoad_ && !asyncLoad_->done_)
        asyncLoad_->GiveUp("replaced by the load of " + std::string(name));
    asyncLoad_ = std::make_shared<AsyncLoad>();
    asyncLoad_->scene_ = std::string(name);
    return asyncLoad_;
}

void AsyncLoad::GiveUp(std::string error) {
    work_.clear();
    build_.reset();
    error_ = std::move(error);
    done_ = true;
}

void World::ProcessSceneSwitch() {
    if (hasPendingScene_) {
        // Cleared before loading, so a LoadScene called by the new scene's hooks stays pending for
        // the next switch.
        hasPendingScene_ = false;
        try {
            LoadSceneImmediately(pendingScene_);
        } catch (const LoadError& e) {
            Log::Error("scene {} not loaded: {}", pendingScene_, e.what());
        }
    }
    if (asyncLoad_) StepAsyncLoad();
}

// Called once per scene switch. Reading the file takes a call of its own; after that, a call that
// finishes building goes on through stages 2 and 3 at once, because those are separate ifs.
void World::StepAsyncLoad() {
    AsyncLoad& op = *asyncLoad_;
    // Building the objects takes the first part of the bar; what services add, the rest.
    const float built = registry_->SceneLoadContributors().empty() ? 0.9f : 0.5f;
    try {
        if (op.stage_ == 0) {  // read and check the file
            if (!IsSafeAssetName(op.scene_)) {
                throw LoadError("\"" + op.scene_ + "\" is not a valid scene name");
            }
            const std::string relative = ScenePath(op.scene_);
            op.build_ = std::make_unique<SceneBuild>(
                *this, "assets/" + relative, ReadAssetJson(relative), SceneBuild::Kind::Scene);
            op.stage_ = 1;
            op.progress_ = 0.1f;
        } else if (op.stage_ == 1) {  // build some objects per frame
            if (op.build_->BuildSome(options_.asyncObjectsPerFrame)) op.stage_ = 2;
            // With contributors built is 0.5, so a half-built scene shows 0.1 + 0.4 * 0.5 = 0.3;
            // without them it shows 0.1 + 0.8 * 0.5 = 0.5.
            op.progress_ = 0.1f + (built - 0.1f) * op.build_->Fraction();
        }
        if (op.stage_ == 2) {  // built: the services say what they still need
            for (const auto& [name, contribute] : registry_->SceneLoadContributors()) {
                // A contributor may return null when it has nothing to wait for.
                if (auto work = contribute(*this, op.build_->Roots()))
                    op.work_.push_back(std::move(work));
            }
            op.stage_ = 3;
        }
        if (op.stage_ == 3) {  // wait for that work
            float share = 0;
            bool allDone = true;
            for (const auto& work : op.work_) {
                share += std::clamp(work->Progress(), 0.0f, 1.0f);
                allDone = allDone && work->IsDone();
            }
            // An empty list counts as all done, which also avoids dividing by zero. Two unfinished
            // works at 0.5 and 1.0 give 0.75, and with built at 0.5 the bar shows 0.8.
            share = allDone ? 1.0f : share / float(op.work_.size());
            // The max keeps the bar from moving backwards if a work reports less than before.
            op.progress_ = std::max(op.progress_, built + (0.9f - built) * share);
            // Until activation is allowed the load waits at 0.9 and is checked again on the next
            // call. Activation moves asyncLoad_ away and may free op, so it comes last.
            if (allDone && op.allowActivation_) ActivateAsyncLoad();
        }
    } catch (const LoadError& e) {
        Log::Error("scene {} not loaded: {}", op.scene_, e.what());
        // Marks the load as failed for callers who still hold it, before the world drops its own
        // pointer.
        op.GiveUp(e.what());
        asyncLoad_.reset();
    }
}

void World::ActivateAsyncLoad() {
    // Taken out of the member first, so a hook that calls LoadSceneAsync during activation starts
    // a fresh load.
    std::shared_ptr<AsyncLoad> op = std::move(asyncLoad_);
    std::vector<SceneObject*> roots = op->build_->TakeRoots();
    op->build_.reset();
    op->progress_ = 1.0f;
    op->done_ = true;
    ActivateScene(op->scene_, std::move(roots));
    std::vector<std::unique_ptr<SceneLoadWork>> work = std::move(op->work_);
    // Runs after activation, when the scene's objects are already in the world.
    for (const auto& w : work) w->Finish();
}

}  // namespace engine
