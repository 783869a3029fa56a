/*
 * Gives characters a random look when they start: ChangeSkin switches whole sets of scene objects
 * on and off, ChangeMaterial swaps the material on the renderer beside it. ChangeSkin::Start draws
 * an index and passes it to ChangeSkins, which is also registered in the type description. At
 * start, neither component changes anything when its list is empty.
 */
#include "heroes/random_appearance.h"

#include <algorithm>

#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/scene_object.h"
#include "platform/render/components/renderer.h"

void ChangeSkin::SkinModelChange::Describe(engine::TypeBuilder<SkinModelChange>& t) {
    t.Field("name", &SkinModelChange::name)
        .Field("modelType", &SkinModelChange::modelType)
        .Field("_model", &SkinModelChange::_model)
        .Field("index", &SkinModelChange::index);
}

void DescribeEnum(engine::EnumBuilder<ChangeSkin::ModelType>& e) {
    e.Value("NPC", ChangeSkin::ModelType::NPC).Value("SOLDIER", ChangeSkin::ModelType::SOLDIER);
}

void ChangeSkin::Start() {
    GatherModels();
    if (skinModelChange.empty()) return;
    ChangeSkins(engine::Random::Range(0, static_cast<int>(skinModelChange.size()) - 1));
}

// Only adds to the list: a model whose set is removed later stays in it and is still hidden on the
// next switch.
void ChangeSkin::GatherModels() {
    // Each model once, however often the sets are switched.
    for (const SkinModelChange& set : skinModelChange) {
        for (const auto& model : set._model) {
            if (std::find(models.begin(), models.end(), model) == models.end()) {
                models.push_back(model);
            }
        }
    }
}

void ChangeSkin::ChangeSkins(int index) {
    // Gathered again so that a call before Start, or after sets were added, still hides every
    // model.
    GatherModels();
    // Everything goes off before the chosen set goes on, so a model shared by sets 0 and 2 ends up
    // active when 2 is chosen.
    for (const auto& model : models) {
        if (engine::SceneObject* object = model.Get()) object->SetActive(false);
    }
    if (index == -1) return;
    // With three sets, 0 to 2 pass; 3 or -2 logs a warning and leaves all models hidden, as the
    // hiding is already done.
    if (index < 0 || static_cast<std::size_t>(index) >= skinModelChange.size()) {
        engine::Log::Warn("{}: ChangeSkins({}) with {} model sets", Object().Name(), index,
                          skinModelChange.size());
        return;
    }
    for (const auto& model : skinModelChange[static_cast<std::size_t>(index)]._model) {
        if (engine::SceneObject* object = model.Get()) object->SetActive(true);
    }
}

void ChangeSkin::Describe(engine::TypeBuilder<ChangeSkin>& t) {
    t.Name("ChangeSkin");
    t.Field("skinModelChange", &ChangeSkin::skinModelChange);
    t.Method("ChangeSkins", &ChangeSkin::ChangeSkins);
}

void ChangeMaterial::Start() {
    auto* renderer = GetComponent<engine::Renderer>();
    if (!renderer || materialsChange.empty()) return;
    const auto& pick = materialsChange[static_cast<std::size_t>(
        engine::Random::Range(0, static_cast<int>(materialsChange.size()) - 1))];
    // When the load fails, the renderer keeps the material it had.
    if (std::shared_ptr<engine::Material> material = pick.Get()) {
        renderer->SetSharedMaterial(std::move(material));
    } else {
        engine::Log::Warn("{}: material {} cannot be loaded", Object().Name(), pick.Name());
    }
}

void ChangeMaterial::Describe(engine::TypeBuilder<ChangeMaterial>& t) {
    t.Name("ChangeMaterial");
    t.Field("materialsChange", &ChangeMaterial::materialsChange);
}
