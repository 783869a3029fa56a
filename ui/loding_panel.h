#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/type_builder.h"

/// The splash: after `enterTime` seconds it goes on to `nextScene` through the loading screen.
/// A next scene that the game does not have yet leaves the splash showing.
class LodingPanel : public engine::Component {
  public:
    /// Seconds before the next scene loads.
    float enterTime = 2.0f;
    /// The scene the splash leads to.
    std::string nextScene = "ManueScene";

    /// Loads `nextScene` through the loading screen.
    void LodingGame();

    void Start() override;
    static void Describe(engine::TypeBuilder<LodingPanel>& t);
};
