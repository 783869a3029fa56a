#pragma once
// The running engine: scene objects, time, frame stepping, scenes, templates and services.
//
// One frame (Step) runs, in order: input phase → start pass (Start of new components) → fixed
// steps (physics phase, FixedUpdate hooks, contacts phase, per 0.02 s of scaled time) → start
// pass for what the fixed steps made → Update hooks → routines → delayed calls → tweens phase →
// animation phase → LateUpdate hooks → visibility phase → render phase → end-of-frame routines
// → deferred destroys → pending scene switch. Services (physics, tweens, animation, render, ...)
// plug into the phases with AddPhaseCallback and hang off the world with AddService.

#include "platform/engine/handle.h"
#include "platform/engine/math.h"
#include "platform/engine/registry.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/time.h"

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
class RoutineScheduler;
class InvokeQueue;
class HookLists;
}  // namespace detail
class SceneBuild;

/// Where a service's callback runs in the frame.
enum class FramePhase : uint8_t {
    Input,        ///< start of the frame: platform events, touches, keys
    PhysicsStep,  ///< each fixed step, before the FixedUpdate hooks
    Contacts,     ///< each fixed step, after the FixedUpdate hooks (trigger/collision hooks)
    Tweens,       ///< after delayed calls
    Animation,    ///< clips, animation events, IK pass
    Visibility,   ///< after LateUpdate hooks (became visible / invisible)
    Render,       ///< 3D, then UI
    Count
};

/// A loaded template: the stored original that Instantiate copies.
struct Template {
    std::string name;
    Handle<SceneObject> original;
};
/// A reference to a template by name ("PreFabs/LineZhuSi_0").
using TemplateRef = AssetRef<Template>;

/// An asynchronous scene load: progress 0..0.9 while loading, activation held until allowed.
class AsyncLoad {
  public:
    /// 0..0.9 while loading, 0.9 when loaded and waiting for activation, 1 when done.
    float Progress() const { return progress_; }
    /// True once the scene is active (or the load failed).
    bool IsDone() const { return done_; }
    /// Whether the loaded scene may become active (default true).
    bool AllowActivation() const { return allowActivation_; }
    void SetAllowActivation(bool allow) { allowActivation_ = allow; }
    /// The error when loading failed ("" otherwise).
    const std::string& Error() const { return error_; }
    /// The scene's name.
    const std::string& SceneName() const { return scene_; }

  private:
    friend class World;
    /// Ends the load unfinished: drops the contributed work and the built objects.
    void GiveUp(std::string error);

    std::string scene_;
    float progress_ = 0;
    bool done_ = false;
    bool allowActivation_ = true;
    std::string error_;
    int stage_ = 0;
    std::unique_ptr<SceneBuild> build_;
    std::vector<std::unique_ptr<SceneLoadWork>> work_;  // what services add once it is built
};

/// Settings of a world.
struct WorldOptions {
    /// Component types for scenes and templates (null: Registry::Global()).
    Registry* registry = nullptr;
    /// Becomes World::Current() when created.
    bool makeCurrent = true;
    /// Objects built per frame by an asynchronous load.
    int asyncObjectsPerFrame = 64;
};

class World {
  public:
    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The world that Time, Instantiate and friends use (the last one made current).
    static World* Current();
    /// Makes this the current world.
    void MakeCurrent();

    // --- frames ---
    /// Runs one frame of `dt` unscaled seconds (clamped to the maximum frame time). A NaN,
    /// infinite or negative `dt` runs the frame as 0 s (warned once), so the clock stays finite.
    void Step(float dt);
    /// The clock (Time:: reads the current world's).
    const Clock& GetClock() const { return clock_; }
    Clock& GetClock() { return clock_; }
    /// Asks the game to quit; the main loop then calls Shutdown.
    void Quit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }
    /// Runs OnApplicationQuit on every component, then destroys every object. Called between
    /// frames; from inside a frame or a load it only asks to quit (as Quit does).
    void Shutdown();
    /// Tells every component that the application was paused or resumed.
    void SetApplicationPaused(bool paused);
    /// Number of bad assets (LoadError) that hooks have met so far; the hook's error was
    /// logged and the frame went on. The first scene checks it to stop the start-up.
    size_t ContentErrorCount() const { return contentErrors_; }
    /// The message of the first of them ("" when there is none).
    const std::string& FirstContentError() const { return firstContentError_; }
    /// Counts a bad asset that a hook or a service met (see ContentErrorCount).
    void NoteContentError(const std::string& message);
    /// Logs a problem with authored data once per distinct message: an error that counts as
    /// a content error, or a warning (a value that was corrected).
    void ReportContent(const std::string& message, bool isError);

    // --- objects ---
    /// A new, active, empty root object in the current scene.
    SceneObject* CreateObject(std::string name = "GameObject");
    /// The first active object with this name, or by path "Root/Child/Leaf"; null if none.
    SceneObject* Find(std::string_view nameOrPath) const;
    /// The first active object with this tag, or null.
    SceneObject* FindWithTag(std::string_view tag) const;
    /// Every active object with this tag.
    void FindAllWithTag(std::string_view tag, std::vector<SceneObject*>& out) const;
    /// The first component of type T on an active object, or null.
    template <class T>
    T* FindObjectOfType() const;
    /// Every component of type T on active objects.
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out) const;
    /// Root objects of the world in order (persistent ones included).
    const std::vector<SceneObject*>& Roots() const { return roots_; }
    /// Number of objects in the world (templates' originals and unfinished loads excluded).
    size_t LiveObjectCount() const { return liveCount_; }

    /// A copy of a template placed at a world position and rotation under `parent`; null (and
    /// a logged error) when the template cannot be loaded.
    SceneObject* Instantiate(std::string_view templateName, const glm::vec3& position,
                             const glm::quat& rotation, engine::Transform* parent = nullptr);
    /// A copy of a template with its authored pose under `parent`.
    SceneObject* Instantiate(std::string_view templateName, engine::Transform* parent = nullptr);
    SceneObject* Instantiate(const TemplateRef& ref, const glm::vec3& position,
                             const glm::quat& rotation, engine::Transform* parent = nullptr);
    /// A copy of an object (its tree, fields and internal references) at a pose.
    SceneObject* Instantiate(SceneObject& original, const glm::vec3& position,
                             const glm::quat& rotation, engine::Transform* parent = nullptr);
    /// A copy of an object keeping its local pose, under `parent` (null: root).
    SceneObject* Instantiate(SceneObject& original, engine::Transform* parent = nullptr);
    /// The original of a template, loaded once; null when it cannot be loaded (the error is
    /// logged once and, when asked for, written to *error).
    SceneObject* LoadTemplate(std::string_view templateName, std::string* error = nullptr);
    /// Calls `visit` with the original of every loaded template (in no particular order).
    void ForEachTemplate(const std::function<void(SceneObject& original)>& visit) const;
    /// Calls `hook` with each template's original as it finishes loading, so services can get
    /// ready for what it holds; returns an id for RemoveTemplateHook.
    int AddTemplateHook(std::function<void(SceneObject& original)> hook);
    /// Stops a template hook (unknown ids are ignored).
    void RemoveTemplateHook(int id);

    /// Destroys an object and everything below it at the end of this frame, or after `delay`
    /// seconds of scaled time.
    void Destroy(SceneObject* object, float delay = 0);
    /// Destroys one component at the end of this frame, or after `delay` seconds.
    void Destroy(Component* component, float delay = 0);

    // --- scenes ---
    /// The active scene's name.
    const std::string& SceneName() const { return sceneName_; }
    /// Loads `assets/scenes/NAME.json` now, replacing every object not persistent; throws
    /// LoadError for a bad scene (the old scene stays). Called between frames; from inside a
    /// frame or a load (a hook) it switches at the end of the frame, as LoadScene does.
    void LoadSceneNow(std::string_view name);
    /// Switches to a scene at the end of this frame (errors are logged, the old scene stays).
    void LoadScene(std::string_view name);
    /// Loads a scene over the next frames; it becomes active once loaded and allowed.
    std::shared_ptr<AsyncLoad> LoadSceneAsync(std::string_view name);

    // --- services and phases ---
    using PhaseCallback = std::function<void(World&)>;
    /// Runs `callback` in a phase of every frame, ordered by `order` (lower first); returns
    /// an id for RemovePhaseCallback. Safe from inside any phase: a callback added while a
    /// phase runs first runs at the next run of its phase, never in the pass under way.
    int AddPhaseCallback(FramePhase phase, PhaseCallback callback, int order = 0);
    /// Stops a callback at once: it never runs again, not even later in the pass under way
    /// (a callback may remove itself). Unknown ids are ignored.
    void RemovePhaseCallback(int id);
    /// Stores a service object, owned by the world and destroyed after every object.
    template <class S>
    S& AddService(std::unique_ptr<S> service) {
        S& ref = *service;
        services_.push_back(std::shared_ptr<void>(std::move(service)));
        serviceIndex_[std::type_index(typeid(S))] = &ref;
        return ref;
    }
    /// A service by type, or null.
    template <class S>
    S* GetService() const {
        auto it = serviceIndex_.find(std::type_index(typeid(S)));
        return it == serviceIndex_.end() ? nullptr : static_cast<S*>(it->second);
    }
    /// The component registry of this world.
    engine::Registry& GetRegistry() const { return *registry_; }

  private:
    friend class SceneObject;
    friend class Component;
    friend class engine::Transform;
    friend class SceneBuild;

    // --- engine internals: objects, components, transforms and loads reach these as friends;
    // game code and services use the public calls above (Instantiate, SetParent, ...) ---
    detail::RoutineScheduler& Routines() { return *routines_; }
    detail::InvokeQueue& Invokes() { return *invokes_; }
    /// Makes a new object not yet in the world (loads, clones, templates).
    SceneObject* NewDetachedObject(std::string name);
    /// Puts detached roots into the world and runs their creation hooks.
    void AttachAndActivate(std::span<SceneObject* const> roots);
    void AttachAndActivate(SceneObject& root);
    /// Deletes a detached tree without hooks.
    void DeleteDetached(SceneObject* root);
    /// Copies a tree as a detached tree; references inside point inside the copy.
    SceneObject* CloneDetached(SceneObject& original);
    /// True while the template is being read (a reference to it from inside is no error).
    bool IsTemplateLoading(std::string_view templateName) const;
    /// Runs the hooks that follow a change of a component's enabled state or object state.
    void RefreshComponent(Component& component);
    /// Updates activity below `object` after SetActive or SetParent.
    void RefreshActivity(SceneObject& object);
    /// Moves an object under a new parent object (null: root), keeping local values.
    void Reparent(SceneObject& object, SceneObject* parent);
    /// Position of a root among the roots.
    size_t RootIndex(const SceneObject& root) const;
    /// Moves a root to a position among the roots.
    void SetRootIndex(SceneObject& root, size_t index);

    /// A slot of an original and the slot of its copy (clones).
    using SlotPair = std::pair<detail::SlotId, detail::SlotId>;

    struct PhaseEntry {
        int id;
        int order;
        FramePhase phase;
        bool removed;  // freed once no phase runs, so that a callback may remove itself
        PhaseCallback callback;
    };
    struct DelayedDestroy {
        HandleBase target;
        bool isComponent;
        double due;
    };

    void RunPhase(FramePhase phase);
    void RunFixedSteps();
    void InsertPhaseEntry(PhaseEntry entry);
    void CompactPhases();
    void ProcessDestroys();
    void ProcessSceneSwitch();
    void LoadSceneImmediately(std::string_view name);
    void StepAsyncLoad();
    void ActivateAsyncLoad();
    void DestroyNow(SceneObject& object);
    void DeleteDestroyed();
    void DestroyNow(Component& component);
    /// Takes a live component off its hook lists and runs OnDisable.
    void Disable(Component& component);
    /// Ends a component's routines, delayed calls, hooks and messages, then runs OnDestroy.
    void Retire(Component& component);
    void UnloadSceneObjects();
    void ActivateScene(std::string name, std::vector<SceneObject*> roots);
    void ActivateTrees(std::span<SceneObject* const> roots);
    void UpdateActiveFlags(SceneObject& object, bool parentActive,
                           std::vector<SceneObject*>& changed);
    SceneObject* Place(SceneObject* copy, const glm::vec3* position, const glm::quat* rotation,
                       engine::Transform* parent);
    void ForEachAwokenComponent(const std::function<void(Component&)>& call);
    void Teardown(bool runQuitHooks);
    void MakeCurrentIfNone();
    void InstallTemplateLoader();
    void DeleteObject(SceneObject* object);

    WorldOptions options_;
    engine::Registry* registry_;
    Clock clock_;
    double fixedAccumulator_ = 0;
    bool quitRequested_ = false;
    bool shutDown_ = false;
    size_t contentErrors_ = 0;
    std::string firstContentError_;
    std::unordered_set<std::string> contentReports_;  // what ReportContent logged
    bool badFrameTimeLogged_ = false;
    bool busy_ = false;  // inside Step or LoadSceneNow: hooks may run, objects must stay

    std::vector<std::unique_ptr<SceneObject>> objects_;  // every object, detached ones too
    std::vector<SceneObject*> roots_;
    bool rootsHaveHoles_ = false;          // destroyed roots not yet taken out
    std::vector<SceneObject*> destroyed_;  // destroyed objects not yet deleted
    std::vector<std::unique_ptr<Component>> destroyedComponents_;  // the same for components
    size_t liveCount_ = 0;
    std::vector<SceneObject*> activityChanges_;  // ActivateTrees' objects whose activity changed
    std::string sceneName_;

    std::unique_ptr<detail::HookLists> hooks_;
    std::unique_ptr<detail::RoutineScheduler> routines_;
    std::unique_ptr<detail::InvokeQueue> invokes_;

    std::vector<HandleBase> pendingObjectDestroys_;
    std::vector<HandleBase> pendingComponentDestroys_;
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<HandleBase> destroyBatchScratch_;   // reused by ProcessDestroys
    std::vector<SceneObject*> destroyTreeScratch_;  // reused by DestroyNow

    std::string pendingScene_;
    bool hasPendingScene_ = false;
    std::shared_ptr<AsyncLoad> asyncLoad_;

    std::unordered_map<std::string, Handle<SceneObject>> templates_;
    std::unordered_map<std::string, std::string> templateErrors_;
    std::vector<std::string> templatesLoading_;  // to catch a template that contains itself
    std::vector<std::pair<int, std::function<void(SceneObject&)>>> templateHooks_;
    int nextTemplateHook_ = 1;
    std::vector<SlotPair> cloneSlotScratch_;    // reused by CloneDetached
    std::vector<Component*> cloneCopyScratch_;  // reused by CloneDetached

    std::vector<PhaseEntry> phases_[static_cast<size_t>(FramePhase::Count)];
    std::vector<PhaseEntry> addedPhases_;  // added while a phase ran; they join after it
    int nextPhaseId_ = 1;
    bool phaseHoles_ = false;
    bool runningPhase_ = false;
    std::vector<std::shared_ptr<void>> services_;
    std::unordered_map<std::type_index, void*> serviceIndex_;
};

template <class T>
T* World::FindObjectOfType() const {
    for (SceneObject* root : roots_) {
        if (T* t = root->GetComponentInChildren<T>(false)) return t;
    }
    return nullptr;
}

template <class T>
void World::FindObjectsOfType(std::vector<T*>& out) const {
    for (SceneObject* root : roots_) root->GetComponentsInChildren(out, false);
}

}  // namespace engine
