#pragma once

#include "platform/engine/component.h"
#include "platform/engine/type_builder.h"

/// A marker component with no state and no behaviour.
class GameObjectIns : public engine::Component {
  public:
    static void Describe(engine::TypeBuilder<GameObjectIns>& t) { t.Name("GameObjectIns"); }
};
