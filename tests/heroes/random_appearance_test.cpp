// Random looks: one model set shown, switching by index, and a random material.
#include "heroes/random_appearance.h"

#include <gtest/gtest.h>

#include "platform/engine/random.h"
#include "platform/render/components/mesh_renderer.h"
#include "platform/render/material_assets.h"
#include "tests/heroes/hero_fixture.h"

namespace {

class RandomLooks : public herotest::HeroTest {};

TEST_F(RandomLooks, ShowsTheModelsOfOneSetAndSwitchesByIndex) {
    engine::SceneObject* npc = world().CreateObject("Npc");
    auto* skin = npc->AddComponent<ChangeSkin>();
    // Keeps the models grouped by set, so that an active model can be traced back to the set it
    // belongs to.
    std::vector<std::vector<engine::SceneObject*>> sets(3);
    for (int s = 0; s < 3; ++s) {
        ChangeSkin::SkinModelChange set;
        for (int m = 0; m < 2; ++m) {
            engine::SceneObject* model = world().CreateObject("Model");
            model->Transform().SetParent(&npc->Transform());
            set._model.emplace_back(model);
            sets[size_t(s)].push_back(model);
        }
        skin->skinModelChange.push_back(set);
    }
    // A fixed seed makes the pick repeatable, though the checks accept whichever set comes up.
    engine::Random::Seed(3);
    Frames();
    // Gives one set number for each active model, so {2, 2} means both models of set 2 are shown
    // and nothing else is.
    auto shown = [&] {
        std::vector<int> active;
        for (int s = 0; s < 3; ++s) {
            for (engine::SceneObject* m : sets[size_t(s)]) {
                if (m->ActiveSelf()) active.push_back(s);
            }
        }
        return active;
    };
    const std::vector<int> first = shown();
    ASSERT_EQ(first.size(), 2u) << "both models of one set";
    EXPECT_EQ(first[0], first[1]);
    // Switching has to hide the earlier set as well as show the new one; otherwise its number
    // would appear in the list too.
    skin->ChangeSkins(2);
    EXPECT_EQ(shown(), (std::vector<int>{2, 2}));
    // A negative index and one past the end both hide all the models, so neither may be used to
    // look up a set.
    skin->ChangeSkins(-1);
    EXPECT_TRUE(shown().empty());
    skin->ChangeSkins(7);
    EXPECT_TRUE(shown().empty()) << "an index past the sets shows none";
    // Three sets of two make 6, and the switches above must not have added any model again.
    EXPECT_EQ(skin->models.size(), 6u) << "each model gathered once";
}

TEST_F(RandomLooks, GivesTheMeshOneOfItsMaterials) {
    engine::SceneObject* car = world().CreateObject("Car");
    auto* renderer = car->AddComponent<engine::MeshRenderer>();
    auto* looks = car->AddComponent<ChangeMaterial>();
    for (const char* name : {"Splash/Logo", "Splash/Glow"}) {
        // Each entry is created in the list first and then named in place.
        looks->materialsChange.emplace_back();
        looks->materialsChange.back().SetName(name);
    }
    Frames();
    const auto& material = renderer->SharedMaterial();
    ASSERT_TRUE(material);
    // Either material may be picked, so both are accepted; the renderer must hold the very one
    // from the list.
    EXPECT_TRUE(material == looks->materialsChange[0].Get() ||
                material == looks->materialsChange[1].Get());
}

}  // namespace
