#pragma once

#include "platform/engine/component.h"
#include "platform/engine/type_builder.h"
#include "platform/engine/world.h"

namespace engine::ui {
class Joystick;
}

/// Where the game scene's hero appears: puts a copy of the authored template of the run's hero
/// kind (--hero) at its own position and rotation when the scene is created, and hands it the
/// scene's movement joystick.
class HeroSpawn : public engine::Component {
  public:
    /// The HUD-driven brute (the default).
    engine::TemplateRef brute;
    /// The modular brute.
    engine::TemplateRef bruteModular;
    /// The flying hero.
    engine::TemplateRef flying;
    /// The web hero.
    engine::TemplateRef web;
    /// The hero in the mech suit.
    engine::TemplateRef mech;
    /// The scene's movement joystick, given to a PlayerMove hero that has none of its own.
    engine::Handle<engine::ui::Joystick> joystick;

    /// The hero it made (null before it wakes or when no template could be copied).
    engine::SceneObject* Hero() const { return hero_.Get(); }

    void Awake() override;
    static void Describe(engine::TypeBuilder<HeroSpawn>& t);

  private:
    engine::Handle<engine::SceneObject> hero_;
};
