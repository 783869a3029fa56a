/*
 * Maps full names to component type descriptions, held as pointers, and keeps an ordered list of
 * scene load contributors. Add settles a type's name before storing it, because that name is the
 * key Find looks up later.
 */
#include "platform/engine/registry.h"

#include "platform/engine/log.h"

#include <algorithm>

namespace engine {

Registry& Registry::Global() {
    static Registry registry;
    return registry;
}

void Registry::Add(const TypeInfo& type, std::string_view fullName) {
    if (!fullName.empty() && type.Name() != fullName) {
        // The registry owns naming: the description is built once and named here.
        const_cast<TypeInfo&>(type).SetName(std::string(fullName));
    }
    auto [it, added] = byName_.emplace(type.Name(), &type);
    // Adding the same type again is quiet; a different type under a taken name is logged, and the
    // first one stays.
    if (!added && it->second != &type) {
        Log::Error("component type name \"{}\" is registered twice", type.Name());
    }
}

const TypeInfo* Registry::Find(std::string_view fullName) const {
    auto it = byName_.find(std::string(fullName));
    return it == byName_.end() ? nullptr : it->second;
}

std::vector<std::string> Registry::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, type] : byName_) names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

void Registry::AddSceneLoadContributor(std::string_view name, SceneLoadContributor contributor) {
    for (auto& [existing, c] : contributors_) {
        if (existing == name) {
            // Replaced in place, so the contributor keeps its position in the order.
            c = std::move(contributor);
            return;
        }
    }
    contributors_.emplace_back(std::string(name), std::move(contributor));
}

}  // namespace engine
