/*
 * Keeps a loader, a cache and a set of failed names for each asset kind in one table shared by the
 * whole program. LoadAny looks in the cache, then in the failed set, and runs the loader only for
 * a name found in neither. Replacing a loader or clearing the cache forgets failures too, so a
 * name that failed before gets another try.
 */
#include "platform/engine/assets.h"

#include "platform/engine/log.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <unordered_map>
#include <unordered_set>

namespace engine::Assets {
namespace {

struct Kind {
    std::string name;
    AnyLoader loader;
    std::unordered_map<std::string, std::shared_ptr<void>> cache;
    std::unordered_set<std::string> failed;  // reported once
};

std::unordered_map<std::type_index, Kind>& Kinds() {
    static std::unordered_map<std::type_index, Kind> kinds;
    return kinds;
}

}  // namespace

void SetLoader(std::type_index kind, std::string kindName, AnyLoader loader) {
    Kind& k = Kinds()[kind];
    k.name = std::move(kindName);
    k.loader = std::move(loader);
    k.cache.clear();
    k.failed.clear();
}

void RemoveLoader(std::type_index kind) {
    Kinds().erase(kind);
}

std::shared_ptr<void> LoadAny(std::type_index kind, std::string_view name) {
    auto it = Kinds().find(kind);
    if (it == Kinds().end() || !it->second.loader || name.empty()) return nullptr;
    Kind& k = it->second;
    const std::string key(name);
    if (auto c = k.cache.find(key); c != k.cache.end()) return c->second;
    if (k.failed.count(key)) return nullptr;
    // k stays valid if the loader registers further kinds, since inserting into an unordered_map
    // does not move its elements.
    std::shared_ptr<void> asset = k.loader(key);
    if (!asset) {
        k.failed.insert(key);
        return nullptr;
    }
    k.cache.emplace(key, asset);
    return asset;
}

bool CanResolve(std::type_index kind, std::string_view name) {
    // This is a real load: it can run the loader, and it leaves the result in the cache or the
    // failed set.
    return LoadAny(kind, name) != nullptr;
}

std::string KindName(std::type_index kind) {
    auto it = Kinds().find(kind);
    if (it != Kinds().end() && !it->second.name.empty()) return it->second.name;
    // No loader yet: show T of AssetTag<T>.
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(kind.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : kind.name();
    const std::string tag = "engine::AssetTag<";
    // Cuts the 17-character prefix and the closing bracket: for T = engine::Material, 34
    // characters become the 16 of the type's own name.
    if (name.rfind(tag, 0) == 0 && name.back() == '>')
        name = name.substr(tag.size(), name.size() - tag.size() - 1);
    return name;
}

void ClearCache() {
    for (auto& [type, k] : Kinds()) {
        k.cache.clear();
        k.failed.clear();
    }
}

}  // namespace engine::Assets
