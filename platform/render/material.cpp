/*
 * Keeps a material's shader name and sorted keyword list in step with a small variant number from
 * one process-wide table. Shader and keyword changes end in UpdateVariant, which interns the pair,
 * so materials with equal settings share a number and ShaderVariantInfo can turn it back into
 * names. Entries are not removed, so a number stays valid once handed out.
 */
#include "platform/render/material.h"

#include <algorithm>
#include <map>

#include "platform/render/mesh.h"

namespace engine {
namespace {

// Interns (shader, keywords) pairs so back ends can index programs by a small number.
struct VariantTable {
    using Key = std::pair<std::string, std::vector<std::string>>;
    using KeyRef = std::pair<const std::string&, const std::vector<std::string>&>;
    // Compares stored keys with references, so a lookup copies nothing.
    struct Less {
        using is_transparent = void;
        static KeyRef Ref(const Key& k) { return {k.first, k.second}; }
        static KeyRef Ref(const KeyRef& k) { return k; }
        bool operator()(const auto& a, const auto& b) const { return Ref(a) < Ref(b); }
    };
    std::vector<ShaderVariant> variants;
    std::map<Key, uint32_t, Less> index;

    uint32_t Intern(const std::string& shader, const std::vector<std::string>& keywords) {
        if (auto it = index.find(KeyRef{shader, keywords}); it != index.end()) return it->second;
        variants.push_back({shader, keywords});
        // The id is the entry's position in variants, so entries must not be reordered or erased:
        // the first pair gets 0, the second 1.
        const uint32_t id = uint32_t(variants.size() - 1);
        index.emplace(Key{shader, keywords}, id);
        return id;
    }
};

VariantTable& Variants() {
    // Built on first use, so a material created during static initialisation elsewhere still finds
    // the table ready.
    static VariantTable table;
    return table;
}

}  // namespace

Material::Material(std::string name, std::string shader)
    : id_(NextRenderResourceId()), name_(std::move(name)), shader_(std::move(shader)) {
    UpdateVariant();
}

std::shared_ptr<Material> Material::Clone() const {
    auto copy = std::make_shared<Material>(*this);
    // Copying duplicates the id as well, so the copy takes its own here; the texture pointer stays
    // shared with the original.
    copy->id_ = NextRenderResourceId();
    return copy;
}

void Material::SetShader(std::string shader) {
    shader_ = std::move(shader);
    UpdateVariant();
}

void Material::SetBlend(BlendFactor src, BlendFactor dst) {
    srcBlend_ = src;
    dstBlend_ = dst;
}

void Material::EnableKeyword(std::string_view keyword) {
    auto it = std::lower_bound(keywords_.begin(), keywords_.end(), keyword);
    if (it != keywords_.end() && *it == keyword) return;
    // Inserting at the lower bound keeps the list sorted, so enabling B then A gives [A, B], the
    // same variant as A then B.
    keywords_.insert(it, std::string(keyword));
    UpdateVariant();
}

void Material::DisableKeyword(std::string_view keyword) {
    auto it = std::lower_bound(keywords_.begin(), keywords_.end(), keyword);
    if (it == keywords_.end() || *it != keyword) return;
    keywords_.erase(it);
    UpdateVariant();
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return std::binary_search(keywords_.begin(), keywords_.end(), keyword);
}

int Material::RenderQueue() const {
    // Queue 0 counts as set; a negative one gives 3000 for "Particles" and 2000 for other shaders.
    return renderQueue_ >= 0 ? renderQueue_ : ShaderDefaultQueue(shader_);
}

void Material::UpdateVariant() {
    variant_ = Variants().Intern(shader_, keywords_);
}

int ShaderDefaultQueue(std::string_view shader) {
    return shader == "Particles" ? kTransparentQueue : kOpaqueQueue;
}

const ShaderVariant& ShaderVariantInfo(uint32_t variant) {
    // A number outside the table throws std::out_of_range. The reference points into a vector that
    // can reallocate when a new combination is interned, so it should not be held across material
    // changes.
    return Variants().variants.at(variant);
}

std::shared_ptr<Material> MakeFallbackMaterial(std::string_view what) {
    auto m = std::make_shared<Material>("fallback for " + std::string(what), "Unlit");
    m->SetColor({1.0f, 0.0f, 1.0f, 1.0f});
    m->fallback_ = true;
    return m;
}

}  // namespace engine
