/*
 * Owns the scene objects of a running world and drives them frame by frame. A new object starts
 * detached in objects_, then AttachAndActivate, ActivateTrees and RefreshComponent bring it into
 * the world and wake its components. Destruction has three stages: Destroy queues a handle,
 * ProcessDestroys runs the hooks through DestroyNow, and DeleteDestroyed frees the memory once no
 * hook of that batch is left to run. Hooks may call back into almost any of this, so flags are set
 * before hooks run, lists are indexed or copied, and busy_ turns away a nested Step.
 */
#include "platform/engine/world.h"

#include "platform/engine/builtin_components.h"
#include "platform/engine/component_contract.h"
#include "platform/engine/hook_lists.h"
#include "platform/engine/invoke_queue.h"
#include "platform/engine/log.h"
#include "platform/engine/routine_scheduler.h"
#include "platform/engine/scene_build.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// Not owned. A world clears it in its destructor, and only while it is still the current one.
World* g_current = nullptr;
// Bounds the catch-up after a slow frame: with a fixed step of 0.02 s, one frame simulates at most
// 0.16 s.
constexpr int kMaxFixedStepsPerFrame = 8;

// Marks the world busy while a frame or a load runs hooks.
class BusyScope {
  public:
    // The destructor sets the flag to false instead of restoring its old value, so scopes on one
    // flag must not nest. Step and Shutdown test busy_ before they open one.
    explicit BusyScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~BusyScope() { flag_ = false; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

  private:
    bool& flag_;
};

// Preorder list of an object and everything below it.
void CollectTree(SceneObject& root, std::vector<SceneObject*>& out) {
    // Appends without clearing, so the trees of several roots can be gathered in one list; a
    // caller that reuses a list clears it first.
    out.push_back(&root);
    for (size_t i = 0; i < root.Transform().ChildCount(); ++i) {
        CollectTree(root.Transform().Child(i)->Object(), out);
    }
}

// The first active object at or below `o`, in preorder, for which `match` holds; lookups
// that games make every frame, so nothing is allocated.
template <class Match>
SceneObject* FindActive(SceneObject& o, const Match& match) {
    // An inactive object makes everything below it inactive too, so the whole branch can be
    // skipped.
    if (!o.ActiveInHierarchy()) return nullptr;
    if (match(o)) return &o;
    for (Transform* child : o.Transform().Children()) {
        if (SceneObject* found = FindActive(child->Object(), match)) return found;
    }
    return nullptr;
}
}  // namespace

// The scheduler and the queue are handed clock_, which is declared before them in the class and is
// therefore already constructed.
World::World(WorldOptions options)
    : options_(options),
      registry_(options.registry ? options.registry : &Registry::Global()),
      hooks_(std::make_unique<detail::HookLists>()),
      routines_(std::make_unique<detail::RoutineScheduler>(clock_)),
      invokes_(std::make_unique<detail::InvokeQueue>(clock_)) {
    RegisterEngineComponents(*registry_);
    if (options.makeCurrent) MakeCurrent();
    InstallTemplateLoader();
}

World::~World() {
    // The services must still exist here, because OnDisable and OnDestroy hooks may use them.
    // After a Shutdown this returns at once.
    Teardown(false);
    while (!services_.empty()) services_.pop_back();  // last added goes first
    serviceIndex_.clear();
    // Teardown has normally emptied this already; after an earlier Shutdown it frees whatever was
    // created since.
    objects_.clear();
    if (g_current == this) {
        g_current = nullptr;
        // The loader is removed by asset kind, not by world, so only the world that is still
        // current may take it out.
        Assets::RemoveLoader(AssetKindOf<Template>());
    }
}

World* World::Current() {
    return g_current;
}

void World::MakeCurrent() {
    g_current = this;
    InstallTemplateLoader();
}

// --- objects ---

SceneObject* World::NewDetachedObject(std::string name) {
    auto object = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject* raw = object.get();
    // The object remembers its place in objects_, so DeleteObject needs no search.
    raw->worldIndex_ = objects_.size();
    objects_.push_back(std::move(object));
    return raw;
}

SceneObject* World::CreateObject(std::string name) {
    SceneObject* object = NewDetachedObject(std::move(name));
    AttachAndActivate(*object);
    return object;
}

// Removes in constant time by moving the last object into the gap. With five objects, deleting
// index 1 moves the object at 4 to 1 and updates its worldIndex_, so the order of objects_ carries
// no meaning.
void World::DeleteObject(SceneObject* object) {
    // DestroyNow has already counted its objects off and cleared inWorld_, so they are not
    // subtracted twice.
    if (object->inWorld_) --liveCount_;
    const size_t index = object->worldIndex_;
    if (index + 1 != objects_.size()) {
        std::swap(objects_[index], objects_.back());
        objects_[index]->worldIndex_ = index;
    }
    objects_.pop_back();  // deletes it
}

void World::DeleteDetached(SceneObject* root) {
    if (!root || root->destroyed_) return;  // destroyed ones go in DeleteDestroyed
    if (root->inWorld_) {
        Log::Error("DeleteDetached on \"{}\", which is in the world", root->Name());
        return;
    }
    std::vector<SceneObject*> tree;
    // The tree is listed before anything is deleted, because the links between its objects cannot
    // be followed once some of them are gone.
    CollectTree(*root, tree);
    // The object may hang below a detached parent that lives on, whose child list must not keep a
    // pointer to freed memory.
    if (Transform* parent = root->transform_.parent_) parent->RemoveChild(&root->transform_);
    for (SceneObject* o : tree) o->destroyed_ = true;
    for (SceneObject* o : tree) DeleteObject(o);
}

// All roots join before any of them is activated, so a hook on the first root can already find
// objects under the last one.
void World::AttachAndActivate(std::span<SceneObject* const> roots) {
    auto join = [this](auto& self, SceneObject& o) -> void {
        o.inWorld_ = true;
        // Destroy refuses objects with this flag, so it has to go when an object becomes an
        // ordinary member of the world.
        o.isTemplate_ = false;
        ++liveCount_;
        for (Transform* child : o.transform_.children_) self(self, child->Object());
    };
    for (SceneObject* root : roots) {
        join(join, *root);
        // A root with a parent was already linked into that parent's child list, for example by
        // Reparent.
        if (!root->transform_.parent_) roots_.push_back(root);
    }
    ActivateTrees(roots);
}

void World::AttachAndActivate(SceneObject& root) {
    SceneObject* roots[] = {&root};
    AttachAndActivate(roots);
}

void World::RefreshActivity(SceneObject& object) {
    SceneObject* roots[] = {&object};
    ActivateTrees(roots);
}

void World::ActivateTrees(std::span<SceneObject* const> roots) {
    // Every flag first, so that hooks already see the whole tree as it now is. The hooks may
    // change activity again: those nested calls stack their changes above these.
    std::vector<SceneObject*>& changed = activityChanges_;
    // activityChanges_ is used as a stack shared by nested calls. If this call lists entries 0 to
    // 2 and a hook on entry 0 switches off two more objects, the nested call works on entries 3
    // and 4 and shrinks the list back to 3 before this loop goes on with entry 1.
    const size_t first = changed.size();
    for (SceneObject* root : roots) {
        const SceneObject* parent = root->Parent();
        // An object without a parent counts as being under an active one.
        UpdateActiveFlags(*root, parent ? parent->activeInHierarchy_ : true, changed);
    }
    const size_t end = changed.size();
    for (size_t k = first; k < end; ++k) {
        // Read by index, since a nested call may grow the vector and move its storage.
        SceneObject* o = changed[k];
        // The flag is read as it is now, which may differ from when the object was listed if an
        // earlier hook changed it again. RefreshComponent compares it with live_, so a second
        // visit runs no hook twice.
        if (!o->activeInHierarchy_) {
            for (size_t i = 0; i < o->components_.size(); ++i) {
                routines_->StopAll(*o->components_[i]);
            }
        }
        // The size is read on each turn because a hook may add components to this same object.
        for (size_t i = 0; i < o->components_.size(); ++i) RefreshComponent(*o->components_[i]);
    }
    changed.resize(first);
}

// An object is active when it is in the world, not destroyed, switched on itself and under an
// active parent. Only objects whose result flips are listed. If A is switched on above a B that is
// itself switched off, A is listed, B stays inactive and the walk stops there without visiting B's
// children.
void World::UpdateActiveFlags(SceneObject& object, bool parentActive,
                              std::vector<SceneObject*>& changed) {
    const bool active = object.inWorld_ && !object.destroyed_ && object.activeSelf_ && parentActive;
    if (active != object.activeInHierarchy_) {
        object.activeInHierarchy_ = active;
        changed.push_back(&object);
    } else if (!active) {
        return;  // nothing below can change either
    }
    for (Transform* child : object.transform_.children_) {
        UpdateActiveFlags(child->Object(), active, changed);
    }
}

// Brings a component's hooks in line with its state; calling it again without a change does
// nothing. Awake needs only an active object, so it also runs on a disabled component, while
// OnEnable needs enabled_ as well.
void World::RefreshComponent(Component& c) {
    if (c.destroyed_) return;
    SceneObject& o = *c.object_;
    if (!c.awoken_ && o.activeInHierarchy_) {
        // Set before the hook, so that a refresh set off by Awake itself does not run Awake again.
        c.awoken_ = true;
        if (c.Type().HasContract()) detail::ApplyContract(c);
        detail::GuardHook(c, "Awake", [&c] { c.Awake(); });
    }
    // Worked out after Awake, which may have disabled the component, switched off its object or
    // destroyed it.
    const bool want = c.awoken_ && o.activeInHierarchy_ && c.enabled_ && !c.destroyed_;
    if (want && !c.live_) {
        // Set before OnEnable: if that hook disables its own component, the nested refresh sees it
        // live and runs OnDisable.
        c.live_ = true;
        hooks_->Join(c);
        detail::GuardHook(c, "OnEnable", [&c] { c.OnEnable(); });
    } else if (!want && c.live_) {
        Disable(c);
    }
}

void World::Disable(Component& c) {
    // Cleared before the hook, so a refresh from within OnDisable does not run it a second time.
    c.live_ = false;
    hooks_->Leave(c);
    detail::GuardHook(c, "OnDisable", [&c] { c.OnDisable(); });
}

// Callers run Disable first when the component is live, so OnDisable comes before OnDestroy.
void World::Retire(Component& c) {
    routines_->StopAll(c);
    invokes_->Cancel(c, 0);
    hooks_->Leave(c);
    // Set before OnDestroy, so RefreshComponent ignores the component from here on, whatever the
    // hook changes.
    c.destroyed_ = true;
    c.object_->MuteMessages(c);
    // A component that never woke gets no OnDestroy, so the hook can rely on Awake having been
    // called.
    if (c.awoken_) detail::GuardHook(c, "OnDestroy", [&c] { c.OnDestroy(); });
    routines_->StopAll(c);  // in case OnDestroy started one
    invokes_->Cancel(c, 0);
}

void World::Reparent(SceneObject& object, SceneObject* parent) {
    if (object.destroyed_ || (parent && parent->destroyed_)) {
        Log::Warn("\"{}\" cannot move under \"{}\": {} is destroyed", object.Name(),
                  parent ? parent->Name() : std::string("the root"),
                  object.destroyed_ ? "it" : "that");
        return;
    }
    // Only an object already in the world is refused here; a detached one may be built up under a
    // detached parent.
    if (parent && object.inWorld_ && !parent->inWorld_) {
        Log::Error("\"{}\" cannot move under \"{}\", which is not in the world", object.Name(),
                   parent->Name());
        return;
    }
    Transform& t = object.transform_;
    if (t.parent_) {
        t.parent_->RemoveChild(&t);
    } else if (object.inWorld_) {
        roots_.erase(std::find(roots_.begin(), roots_.end(), &object));
    }
    t.parent_ = parent ? &parent->transform_ : nullptr;
    // The local values stay, but the world pose now follows from another parent.
    t.MarkDirty();
    if (parent) {
        // The object becomes the last child of its new parent, or the last root below.
        parent->transform_.children_.push_back(&t);
    } else if (object.inWorld_) {
        roots_.push_back(&object);
    }
    if (parent && parent->inWorld_ && !object.inWorld_) {
        AttachAndActivate(object);  // a detached copy joins the world
    } else if (object.inWorld_) {
        // The move can change activity: an active object put under an inactive parent gets its
        // OnDisable hooks here.
        RefreshActivity(object);
    }
}

size_t World::RootIndex(const SceneObject& root) const {
    // Gives roots_.size() when the object is not a root.
    return static_cast<size_t>(std::find(roots_.begin(), roots_.end(), &root) - roots_.begin());
}

void World::SetRootIndex(SceneObject& root, size_t index) {
    auto it = std::find(roots_.begin(), roots_.end(), &root);
    if (it == roots_.end()) return;
    roots_.erase(it);
    // Clamped after the removal, so the index counts places among the other roots: with four
    // roots, an index of 9 becomes 3, the last place.
    index = std::min(index, roots_.size());
    roots_.insert(roots_.begin() + static_cast<std::ptrdiff_t>(index), &root);
}

SceneObject* World::Find(std::string_view nameOrPath) const {
    const size_t slash = nameOrPath.find('/');
    // A text with a slash is treated as a path, so an object whose own name holds a slash is not
    // found by that name.
    if (slash != std::string_view::npos) {
        const std::string_view rootName = nameOrPath.substr(0, slash);
        for (SceneObject* root : roots_) {
            if (!root->activeInHierarchy_ || root->Name() != rootName) continue;
            Transform* t = root->transform_.Find(nameOrPath.substr(slash + 1));
            // Several roots may share a name, so a missing or inactive target moves the search on
            // to the next root.
            if (t && t->Object().activeInHierarchy_) return &t->Object();
        }
        return nullptr;
    }
    for (SceneObject* root : roots_) {
        if (SceneObject* o =
                FindActive(*root, [&](SceneObject& x) { return x.Name() == nameOrPath; }))
            return o;
    }
    return nullptr;
}

void World::FindAllWithTag(std::string_view tag, std::vector<SceneObject*>& out) const {
    for (SceneObject* root : roots_) {
        // Collects every match by never stopping the walk.
        FindActive(*root, [&](SceneObject& x) {
            if (x.CompareTag(tag)) out.push_back(&x);
            return false;
        });
    }
}

SceneObject* World::FindWithTag(std::string_view tag) const {
    for (SceneObject* root : roots_) {
        if (SceneObject* o = FindActive(*root, [&](SceneObject& x) { return x.CompareTag(tag); }))
            return o;
    }
    return nullptr;
}

// --- destroying ---

void World::Destroy(SceneObject* object, float delay) {
    if (!object || object->destroyed_) return;
    if (object->isTemplate_) {
        Log::Warn("\"{}\" is the original of a template and cannot be destroyed", object->Name());
        return;
    }
    if (delay > 0) {
        // Holds a handle, not a pointer, so a target that dies before its time is simply skipped.
        // destroyPending_ stays unset, which lets a later Destroy without delay still take effect
        // at the end of its frame.
        delayedDestroys_.push_back({HandleBase(object->HandleSlot()), false, clock_.time + delay});
        return;
    }
    if (object->destroyPending_) return;
    // Keeps a second call in the same frame from queuing the object again.
    object->destroyPending_ = true;
    pendingObjectDestroys_.emplace_back(object->HandleSlot());
}

void World::Destroy(Component* component, float delay) {
    if (!component || component->destroyed_) return;
    if (delay > 0) {
        delayedDestroys_.push_back(
            {HandleBase(component->HandleSlot()), true, clock_.time + delay});
        return;
    }
    if (component->destroyPending_) return;
    component->destroyPending_ = true;
    pendingComponentDestroys_.emplace_back(component->HandleSlot());
}

// Works in passes over the whole tree: all flags, then every OnDisable, then every OnDestroy. An
// OnDestroy hook therefore finds the components around it already disabled, whatever their place
// in the tree.
void World::DestroyNow(SceneObject& object) {
    if (object.destroyed_) return;
    // Taken from the scratch and given back at the end, so that a nested call cannot share it.
    std::vector<SceneObject*> tree = std::move(destroyTreeScratch_);
    tree.clear();
    CollectTree(object, tree);
    for (SceneObject* o : tree) {
        o->destroyed_ = true;
        o->destroyPending_ = true;
        // RefreshComponent wakes nothing on an inactive object, so components that hooks add to
        // this tree stay asleep.
        o->activeInHierarchy_ = false;
    }
    for (SceneObject* o : tree) {
        for (size_t i = 0; i < o->components_.size(); ++i) {
            if (o->components_[i]->live_) Disable(*o->components_[i]);
        }
    }
    for (SceneObject* o : tree) {
        for (size_t i = 0; i < o->components_.size(); ++i) {
            // Skips components that a hook run from this loop has already brought to an end.
            if (!o->components_[i]->destroyed_) Retire(*o->components_[i]);
        }
    }
    // What the hooks put below the tree meanwhile never woke (the tree was inactive): it goes
    // along without hooks.
    tree.clear();
    CollectTree(object, tree);
    for (SceneObject* o : tree) {
        o->destroyed_ = true;
        for (const auto& c : o->components_) {
            if (c->destroyed_) continue;
            routines_->StopAll(*c);
            invokes_->Cancel(*c, 0);
            hooks_->Leave(*c);
            c->destroyed_ = true;
        }
    }
    // Only the top object is unlinked from its surroundings; the links inside the dead tree stay
    // as they are.
    Transform& t = object.transform_;
    if (t.parent_) {
        t.parent_->RemoveChild(&t);
        t.parent_ = nullptr;
    } else if (object.inWorld_) {
        rootsHaveHoles_ = true;  // taken out in one pass by DeleteDestroyed
    }
    // Handles turn false now; the memory stays until DeleteDestroyed, so that hooks of this
    // batch holding pointers to it (and the roots list) see a dead object, not freed memory.
    for (SceneObject* o : tree) {
        for (const auto& c : o->components_) detail::ReleaseSlot(c->HandleSlot());
        detail::ReleaseSlot(o->HandleSlot());
        if (o->inWorld_) --liveCount_;
        o->inWorld_ = false;
        destroyed_.push_back(o);
    }
    destroyTreeScratch_ = std::move(tree);
}

void World::DeleteDestroyed() {
    // Must come before the deletions below, since the test reads destroyed_ from the objects
    // themselves.
    if (rootsHaveHoles_) {
        rootsHaveHoles_ = false;
        std::erase_if(roots_, [](const SceneObject* r) { return r->destroyed_; });
    }
    destroyedComponents_.clear();  // before the objects they were on
    for (SceneObject* o : destroyed_) DeleteObject(o);
    destroyed_.clear();
}

void World::DestroyNow(Component& c) {
    if (c.destroyed_) return;
    if (c.live_) Disable(c);
    Retire(c);
    c.object_->DropDispatch(c);
    auto& list = c.object_->components_;
    // Searched only after the hooks, which may have added components and moved the list.
    auto it = std::find_if(list.begin(), list.end(), [&c](const auto& p) { return p.get() == &c; });
    if (it == list.end()) return;
    // As for objects: dead to handles now, deleted after the batch.
    detail::ReleaseSlot(c.HandleSlot());
    // The move leaves a null entry in the list, so the erase has to follow at once.
    destroyedComponents_.push_back(std::move(*it));
    list.erase(it);
}

void World::ProcessDestroys() {
    // The tolerance lets a delay count as over when rounding leaves the clock a hair short of its
    // due time.
    const double now = clock_.time + kTimeEpsilon;
    for (size_t i = 0; i < delayedDestroys_.size();) {
        DelayedDestroy& d = delayedDestroys_[i];
        if (d.due > now) {
            ++i;
            continue;
        }
        // Null when the target has been destroyed in the meantime.
        if (void* target = detail::ResolveSlot(d.target.Slot())) {
            if (d.isComponent) {
                // Without a delay this only adds to the pending list, so delayedDestroys_ does not
                // change and d stays valid.
                Destroy(static_cast<Component*>(target));
            } else {
                Destroy(static_cast<SceneObject*>(target));
            }
        }
        // The last entry fills the gap and i stays put, so that entry is tested next. From A
        // (due), B (not due), C (due), the list becomes C, B, then B alone.
        delayedDestroys_[i] = delayedDestroys_.back();
        delayedDestroys_.pop_back();
    }
    // Hooks run here may destroy more: repeat until nothing is left. Each batch is swapped
    // with the scratch, so the buffers go round instead of being freed and made again.
    std::vector<HandleBase> batch = std::move(destroyBatchScratch_);
    while (!pendingObjectDestroys_.empty() || !pendingComponentDestroys_.empty()) {
        batch.clear();
        batch.swap(pendingComponentDestroys_);
        for (const HandleBase& h : batch) {
            // An earlier hook or destroy in the same batch may have ended this target; its handle
            // then gives null.
            if (void* c = detail::ResolveSlot(h.Slot())) DestroyNow(*static_cast<Component*>(c));
        }
        batch.clear();
        batch.swap(pendingObjectDestroys_);
        for (const HandleBase& h : batch) {
            if (void* o = detail::ResolveSlot(h.Slot())) DestroyNow(*static_cast<SceneObject*>(o));
        }
    }
    batch.clear();
    destroyBatchScratch_ = std::move(batch);
    // Only after the loop, because hooks in later rounds may still hold pointers to objects from
    // earlier ones.
    DeleteDestroyed();
}

// --- frames ---

void World::Step(float dt) {
    if (shutDown_) return;
    if (busy_) {
        Log::Error("World::Step called from inside a frame or a load; ignored");
        return;
    }
    BusyScope busy(busy_);
    MakeCurrentIfNone();
    // Written as a negated comparison because every comparison with NaN is false, so NaN is caught
    // along with negative values.
    if (!(dt >= 0) || !std::isfinite(dt)) [[unlikely]] {
        // A broken platform timer must not poison the clock for the rest of the run.
        if (!badFrameTimeLogged_) {
            Log::Warn("frame time {} is not a finite, non-negative number; such frames run as 0 s",
                      dt);
            badFrameTimeLogged_ = true;
        }
        dt = 0;
    }
    // Clamped before the clock is touched, so unscaledTime also advances by the clamped value, not
    // by the real length of a long frame.
    if (dt > clock_.maximumDeltaTime) dt = clock_.maximumDeltaTime;
    ++clock_.frameCount;
    clock_.unscaledDeltaTime = dt;
    clock_.deltaTime = dt * clock_.timeScale;
    clock_.unscaledTime += dt;
    clock_.time += clock_.deltaTime;

    RunPhase(FramePhase::Input);
    hooks_->RunStarts();
    RunFixedSteps();
    hooks_->RunStarts();
    hooks_->Run(detail::kListUpdate);
    routines_->RunFrame();
    invokes_->RunDue();
    RunPhase(FramePhase::Tweens);
    RunPhase(FramePhase::Animation);
    hooks_->Run(detail::kListLateUpdate);
    RunPhase(FramePhase::Visibility);
    RunPhase(FramePhase::Render);
    routines_->RunEndOfFrame();
    ProcessDestroys();
    ProcessSceneSwitch();
    // Last, when no hook list is being run.
    hooks_->Compact();
}

// Spends scaled time in whole steps and keeps the remainder. With a step of 0.02 s, 0.005 s left
// over and a frame of 0.05 s, the sum of 0.055 s gives two steps, leaves 0.015 s and sets
// fixedInterpolation to 0.75.
void World::RunFixedSteps() {
    fixedAccumulator_ += clock_.deltaTime;
    const double step = clock_.fixedDeltaTime;
    int steps = 0;
    while (fixedAccumulator_ + kTimeEpsilon >= step && steps < kMaxFixedStepsPerFrame) {
        fixedAccumulator_ -= step;
        ++steps;
        clock_.inFixedStep = true;
        clock_.fixedTime += step;
        RunPhase(FramePhase::PhysicsStep);
        hooks_->Run(detail::kListFixedUpdate);
        RunPhase(FramePhase::Contacts);
        clock_.inFixedStep = false;
    }
    // Drops a backlog that would otherwise slow every following frame. From 0.5 s, eight steps of
    // 0.02 s leave 0.34 s, which is thrown away; a remainder of one step or less is kept.
    if (steps == kMaxFixedStepsPerFrame && fixedAccumulator_ > step) fixedAccumulator_ = 0;
    // A step may run up to kTimeEpsilon early, leaving a hair below zero.
    const double fraction = std::max(fixedAccumulator_, 0.0) / step;
    // Keeps the result below 1: a double just under 1 could round up to 1.0f, so it is held to the
    // largest float below it, and a full step left over counts as 0.
    clock_.fixedInterpolation =
        fraction < 1.0 ? std::min(static_cast<float>(fraction), std::nextafter(1.0f, 0.0f)) : 0.0f;
}

int World::AddPhaseCallback(FramePhase phase, PhaseCallback callback, int order) {
    // The id is valid at once, so a callback still waiting in addedPhases_ can be removed before
    // its first run.
    const int id = nextPhaseId_++;
    PhaseEntry entry{id, order, phase, false, std::move(callback)};
    if (runningPhase_) {
        addedPhases_.push_back(std::move(entry));  // joins when the running phase is over
    } else {
        InsertPhaseEntry(std::move(entry));
    }
    return id;
}

void World::InsertPhaseEntry(PhaseEntry entry) {
    auto& list = phases_[static_cast<size_t>(entry.phase)];
    // The upper bound puts an entry after those of equal order, so they run in the order they were
    // added. With orders 0, 0, 5, a new 0 goes in at index 2.
    auto it = std::upper_bound(list.begin(), list.end(), entry.order,
                               [](int o, const PhaseEntry& e) { return o < e.order; });
    list.insert(it, std::move(entry));
}

void World::RemovePhaseCallback(int id) {
    auto mark = [&](std::vector<PhaseEntry>& list) {
        for (PhaseEntry& e : list) {
            if (e.id == id && !e.removed) {
                e.removed = true;
                phaseHoles_ = true;
            }
        }
    };
    for (auto& list : phases_) mark(list);
    mark(addedPhases_);
    // With no phase running, nothing is iterating over the lists and marked entries can be erased
    // right away.
    if (!runningPhase_) CompactPhases();
}

void World::RunPhase(FramePhase phase) {
    {
        // The list stays put while it runs: additions wait in addedPhases_ and removals only
        // mark their entry, so the callable that is running is never moved or freed.
        BusyScope running(runningPhase_);
        const auto& list = phases_[static_cast<size_t>(phase)];
        for (const PhaseEntry& e : list) {
            if (!e.removed) e.callback(*this);
        }
    }
    // The scope above has closed, so the lists may change again.
    if (!addedPhases_.empty()) {
        std::vector<PhaseEntry> added = std::move(addedPhases_);
        addedPhases_.clear();
        for (PhaseEntry& e : added) {
            // An entry added and removed during the same pass is dropped here without ever
            // joining.
            if (!e.removed) InsertPhaseEntry(std::move(e));
        }
    }
    CompactPhases();
}

void World::CompactPhases() {
    // The flag spares a scan of every list after each phase when nothing was removed.
    if (!phaseHoles_) return;
    phaseHoles_ = false;
    for (auto& list : phases_) {
        std::erase_if(list, [](const PhaseEntry& e) { return e.removed; });
    }
    std::erase_if(addedPhases_, [](const PhaseEntry& e) { return e.removed; });
}

void World::MakeCurrentIfNone() {
    if (!g_current) MakeCurrent();
}

// --- application events ---

void World::ForEachAwokenComponent(const std::function<void(Component&)>& call) {
    std::vector<SceneObject*> tree;
    for (SceneObject* root : roots_) CollectTree(*root, tree);
    // The components are collected as handles before the first call: a call may destroy others,
    // whose handles then give null, and components created by a call are not visited.
    std::vector<Handle<Component>> components;
    for (SceneObject* o : tree) {
        if (!o->activeInHierarchy_) continue;
        for (const auto& c : o->components_) {
            // enabled_ is not tested, so disabled components on active objects are called too.
            if (c->awoken_ && !c->destroyed_) components.emplace_back(c.get());
        }
    }
    for (const Handle<Component>& h : components) {
        if (Component* c = h.Get()) call(*c);
    }
}

void World::NoteContentError(const std::string& message) {
    if (contentErrors_++ == 0) firstContentError_ = message;
}

void World::ReportContent(const std::string& message, bool isError) {
    // insert reports whether the text is new, so a repeated message is neither logged nor counted
    // again.
    if (!contentReports_.insert(message).second) return;
    if (!isError) {
        Log::Warn("{}", message);
        return;
    }
    Log::Error("content error: {}", message);
    NoteContentError(message);
}

void World::SetApplicationPaused(bool paused) {
    ForEachAwokenComponent([paused](Component& c) {
        detail::GuardHook(c, "OnApplicationPause", [&c, paused] { c.OnApplicationPause(paused); });
    });
}

void World::Shutdown() {
    if (busy_) {
        Log::Warn("Shutdown from inside a frame or a load: quitting after it instead");
        Quit();
        return;
    }
    // Keeps hooks run by the teardown from starting a frame or a second shutdown.
    BusyScope busy(busy_);
    Teardown(true);
}

void World::Teardown(bool runQuitHooks) {
    if (shutDown_) return;
    if (runQuitHooks) {
        ForEachAwokenComponent([](Component& c) {
            detail::GuardHook(c, "OnApplicationQuit", [&c] { c.OnApplicationQuit(); });
        });
    }
    // Set after the quit hooks and before the first destroy, so a Teardown or Step reached from
    // here on returns at once.
    shutDown_ = true;
    // Hooks may create objects while others go: a few passes clear what they make.
    for (int pass = 0; pass < 8 && !roots_.empty(); ++pass) {
        // A copy, because destroy hooks can add roots while this loop runs.
        std::vector<SceneObject*> roots = roots_;
        for (SceneObject* root : roots) {
            // A root may already have been destroyed during this pass; its memory lasts until
            // ProcessDestroys, so its slot can still be read.
            if (detail::ResolveSlot(root->HandleSlot())) DestroyNow(*root);
        }
        ProcessDestroys();
    }
    if (asyncLoad_) {
        // An unfinished load has to drop its built objects while objects_ still owns them.
        if (!asyncLoad_->done_) asyncLoad_->GiveUp("the game shut down");
        asyncLoad_.reset();
    }
    pendingObjectDestroys_.clear();
    pendingComponentDestroys_.clear();
    delayedDestroys_.clear();
    routines_->Clear();
    invokes_->Clear();
    templates_.clear();
    templateErrors_.clear();
    // Goes before objects_.clear(), because destroyed_ holds plain pointers to objects that
    // objects_ owns.
    DeleteDestroyed();
    // What remains is detached (template originals, unfinished loads): no hooks ran on it.
    objects_.clear();
    roots_.clear();
    // Clearing objects_ directly bypasses the counting in DeleteObject, so the count is reset by
    // hand.
    liveCount_ = 0;
}

}  // namespace engine
