#pragma once
// Random looks for the city's characters: one of several model sets switched on, or one of
// several materials on the mesh.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/assets.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/type_builder.h"
#include "platform/render/material.h"

/// Shows one randomly picked set of models among several (hair, clothes, a whole body).
class ChangeSkin : public engine::Component {
  public:
    /// Who a model set is for.
    enum class ModelType : std::int32_t { NPC = 0, SOLDIER = 1 };

    /// One set of models shown together.
    struct SkinModelChange {
        std::string name;                                         ///< for the designer
        ModelType modelType = ModelType::NPC;                     ///< who it is for
        std::vector<engine::Handle<engine::SceneObject>> _model;  ///< the set's models
        int index = 0;                                            ///< for the designer

        static void Describe(engine::TypeBuilder<SkinModelChange>& t);
    };

    /// The sets to choose among.
    std::vector<SkinModelChange> skinModelChange;
    /// Every model of every set, gathered before switching.
    std::vector<engine::Handle<engine::SceneObject>> models;

    /// Hides every model, then shows the models of set `index` (-1: none).
    void ChangeSkins(int index);

    void Start() override;
    static void Describe(engine::TypeBuilder<ChangeSkin>& t);

  private:
    void GatherModels();
};
void DescribeEnum(engine::EnumBuilder<ChangeSkin::ModelType>& e);

/// Gives the mesh renderer beside it one randomly picked material.
class ChangeMaterial : public engine::Component {
  public:
    /// The materials to choose among.
    std::vector<engine::AssetRef<engine::Material>> materialsChange;

    void Start() override;
    static void Describe(engine::TypeBuilder<ChangeMaterial>& t);
};
