#pragma once
// The registry of component types by full name, used by scene and template loading. Each game
// folder registers its types with one explicit call (RegisterCoreComponents(registry), ...).

#include "platform/engine/scene_load_work.h"
#include "platform/engine/type_builder.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class Registry {
  public:
    /// The registry the game uses.
    static Registry& Global();

    /// Registers component type T under its full name (given here or by its Describe).
    template <class T>
    const TypeInfo& Register(std::string_view fullName = {}) {
        static_assert(std::is_base_of_v<Component, T>, "Register takes component types");
        const TypeInfo& info = TypeOf<T>();
        Add(info, fullName);
        return info;
    }
    /// Registers a described component type under its name or `fullName`.
    void Add(const TypeInfo& type, std::string_view fullName = {});
    /// A registered type by full name, or null.
    const TypeInfo* Find(std::string_view fullName) const;
    /// Every registered type name, sorted (for messages).
    std::vector<std::string> Names() const;

    /// Adds a service's work to every asynchronous scene load with these types; a second
    /// contributor of the same name replaces the first (registering twice adds nothing).
    void AddSceneLoadContributor(std::string_view name, SceneLoadContributor contributor);
    /// The contributors, in the order they were first added.
    const std::vector<std::pair<std::string, SceneLoadContributor>>& SceneLoadContributors() const {
        return contributors_;
    }

  private:
    std::unordered_map<std::string, const TypeInfo*> byName_;
    std::vector<std::pair<std::string, SceneLoadContributor>> contributors_;
};

}  // namespace engine
