#pragma once
// Assets by name. Each kind of asset (texture, sprite, sound, template, ...) gets a loader from
// the service that owns it; a reference keeps the name, so data that names an asset whose
// service is not there yet still loads, and unresolved names can be listed on request.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

/// Names the kind of asset T without needing T complete.
template <class T>
struct AssetTag {};
/// The kind index of assets of type T.
template <class T>
std::type_index AssetKindOf() {
    return std::type_index(typeid(AssetTag<T>));
}

namespace Assets {
using AnyLoader = std::function<std::shared_ptr<void>(const std::string& name)>;

/// Installs the loader of a kind (replacing any earlier one) and forgets its cached assets.
void SetLoader(std::type_index kind, std::string kindName, AnyLoader loader);
/// Removes the loader of a kind and its cached assets.
void RemoveLoader(std::type_index kind);
/// The asset of a kind by name, loaded once and cached; null when it cannot be had.
std::shared_ptr<void> LoadAny(std::type_index kind, std::string_view name);
/// True when the asset of a kind by name can be had.
bool CanResolve(std::type_index kind, std::string_view name);
/// The kind's display name ("texture", "template", ...).
std::string KindName(std::type_index kind);
/// Forgets every cached asset of every kind.
void ClearCache();

/// Installs the loader for assets of type T.
template <class T>
void SetLoader(std::string kindName,
               std::function<std::shared_ptr<T>(const std::string& name)> loader) {
    SetLoader(AssetKindOf<T>(), std::move(kindName),
              [loader = std::move(loader)](const std::string& name) -> std::shared_ptr<void> {
                  return loader(name);
              });
}
/// The asset of type T by name, or null.
template <class T>
std::shared_ptr<T> Load(std::string_view name) {
    return std::static_pointer_cast<T>(LoadAny(AssetKindOf<T>(), name));
}
}  // namespace Assets

/// The untyped part of an asset reference: the kind and the name.
class AssetRefBase {
  public:
    /// The asset's name as authored ("" for none).
    const std::string& Name() const { return name_; }
    /// Sets the name.
    void SetName(std::string name) { name_ = std::move(name); }
    /// True when no asset is named.
    bool Empty() const { return name_.empty(); }
    /// The kind of asset it names.
    std::type_index Kind() const { return std::type_index(*kind_); }
    /// True when named and loadable now.
    bool Resolvable() const { return !name_.empty() && Assets::CanResolve(Kind(), name_); }

  protected:
    AssetRefBase(const std::type_info& kind, std::string name)
        : name_(std::move(name)), kind_(&kind) {}

  private:
    std::string name_;
    const std::type_info* kind_;
};

/// A reference to an asset of type T by name; T may be a type of a later service.
template <class T>
class AssetRef : public AssetRefBase {
  public:
    AssetRef() : AssetRefBase(typeid(AssetTag<T>), {}) {}
    explicit AssetRef(std::string name) : AssetRefBase(typeid(AssetTag<T>), std::move(name)) {}

    /// The asset, or null when it is not named or cannot be loaded (yet).
    std::shared_ptr<T> Get() const { return Empty() ? nullptr : Assets::Load<T>(Name()); }
    /// True when named and loadable.
    explicit operator bool() const { return Resolvable(); }
    bool operator==(const AssetRef& other) const { return Name() == other.Name(); }
};

}  // namespace engine
