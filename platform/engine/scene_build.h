#pragma once
// Internal: builds detached object trees from scene and template JSON, resolving the
// references by authored id once every object of the file exists.
//
// Format (scenes: assets/scenes/NAME.json, templates: assets/templates/PATH.json):
//
//   scene    := { "objects": [ object, ... ] }              roots in order
//   template := { "object": object }                        one root
//   object   := { "id": 1,                                  optional; needed when referenced
//                 "name": "Hero", "tag": "Player", "layer": 8, "active": true,
//                 "static": true,                           scenery that never moves (navmesh
//                                                           bake, static batching)
//                 "staticChildren": true,                   makes everything below static too
//                 "transform": { "position": [x, y, z],     local to the parent
//                                "rotation": [x, y, z],     Euler degrees (or [x, y, z, w])
//                                "scale": [x, y, z] },
//                 "components": [ { "type": "BaseMonoManager.GameManager", "id": 2,
//                                   "enabled": true, "fields": { "coin": 10 } } ],
//                 "children": [ object, ... ] }
//             |  { "template": "PreFabs/LineZhuSi_0", ...  a copy of a template; "name",
//                  "tag", "layer", "active", "static" and "transform" override it,
//                  "components" and "children" add to it, "staticChildren" covers both }
//
// Every key is optional except "type"; unknown keys are errors. Objects nest at most
// kMaxObjectDepth levels deep. Ids are integers unique in the file, shared by objects and
// components. A reference field holds the id of an object or component (a component field may
// name an object: its first component of the field's type), or null. Asset fields hold names; a
// template named by a field must load (other kinds of asset may belong to services that come later,
// so their names are kept as they are).

#include "platform/engine/type_info.h"

#include <nlohmann/json.hpp>

#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class World;
class SceneObject;
class Component;

class SceneBuild : public RefSink {
  public:
    /// Deepest nesting of objects in one file ("children" inside "children" ...).
    static constexpr size_t kMaxObjectDepth = 256;
    enum class Kind { Scene, Template };
    /// Checks the document's outline; throws LoadError.
    SceneBuild(World& world, std::string file, nlohmann::json document, Kind kind);
    ~SceneBuild() override;
    SceneBuild(const SceneBuild&) = delete;
    SceneBuild& operator=(const SceneBuild&) = delete;

    /// Builds up to `maxObjects` more objects (at least one root at a time); true once
    /// everything is built and resolved. Throws LoadError.
    bool BuildSome(int maxObjects);
    /// Builds everything. Throws LoadError.
    void BuildAll();
    /// Share of the objects built, 0..1.
    float Fraction() const;
    /// The roots built so far (still owned by the build).
    const std::vector<SceneObject*>& Roots() const { return roots_; }
    /// The built roots, handed over (the build no longer deletes them).
    std::vector<SceneObject*> TakeRoots();

    void Request(HandleBase& handle, int64_t id, const RefTarget& target,
                 const JsonLocation& at) override;
    void RequestAsset(const AssetRefBase& ref, const JsonLocation& at) override;

  private:
    struct Pending {
        HandleBase* handle;
        int64_t id;
        RefTarget target;
        std::string path;
    };
    struct PendingTemplate {
        std::string name;
        std::string path;
    };
    struct Entry {
        SceneObject* object = nullptr;
        Component* component = nullptr;
    };

    SceneObject* BuildObject(const nlohmann::json& j, SceneObject* parent);
    void ReadObjectKeys(const nlohmann::json& j, SceneObject& object, bool fromTemplate);
    void ReadTransform(const nlohmann::json& j, SceneObject& object);
    void ReadComponents(const nlohmann::json& j, SceneObject& object);
    void RegisterId(const nlohmann::json& j, Entry entry);
    void Resolve();
    void CheckTemplates();
    size_t CountObjects(const nlohmann::json& object, size_t depth);

    World& world_;
    ReadContext ctx_;
    nlohmann::json document_;
    const nlohmann::json* rootList_ = nullptr;  // scenes: the "objects" array
    Kind kind_;
    size_t nextRoot_ = 0;
    size_t built_ = 0;
    size_t total_ = 0;
    bool resolved_ = false;
    std::vector<SceneObject*> roots_;
    std::unordered_map<int64_t, Entry> ids_;
    std::vector<Pending> pending_;
    std::vector<PendingTemplate> templates_;
};

}  // namespace engine
